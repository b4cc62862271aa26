#pragma once
// Date and time texts: reading a date or time in any accepted form, the memory forms
// "DD-MM-YYYY" and "HH:MM:SS", and the database form "YYYY-MM-DD". None of these shows a message:
// an invalid date or time gives "".

#include <cstdint>

#include "platform/system/text.h"

namespace qm::conv {

// Day, month and year of a text: "D-M-Y", "D/M/Y", "D.M.Y", or six or eight digits (DDMMYY,
// DDMMYYYY). Years 0..50 become 2000..2050, 51..99 become 1951..1999. Parts that cannot be read are 0.
void SepararFecha(const Text& p_strFecha, int32_t& p_lngDia, int32_t& p_lngMes, int32_t& p_lngAño);

// The memory date "DD-MM-YYYY" of a text in any accepted form, or "" when it names no real day.
Text strFechaFormateada(const Text& p_strFecha);

// The memory date of a text holding day, month and year (as the platform reads dates), or "".
Text strCDate(const Text& p_strFecha);

// Database date "YYYY-MM-DD" to memory date, or "".
Text strFechaBAS_MEM(const Text& p_strFecha);

// Date in any accepted form to database date "YYYY-MM-DD", or "".
Text strFechaMEM_BAS(const Text& p_strFecha);

// Hour, minute and second of "H:M:S" (missing parts are 0).
void SepararHora(const Text& p_strHora, int32_t& p_lngHora, int32_t& p_lngMinuto, int32_t& p_lngSegundo);

// The memory time "HH:MM:SS", or "" when it is no valid time.
Text strHoraFormateada(const Text& p_strHora);

}  // namespace qm::conv
