#pragma once
// The platform's conversions of values of any kind, under fixed Spanish regional settings:
// decimal separator ",", thousands separator ".", short date "DD/MM/YYYY", Boolean texts
// "Verdadero"/"Falso" ("True"/"False" also read, in any case). Never reads the machine's locale.
//
// Failures raise AutomationError: 13 type mismatch, 6 overflow, 94 invalid use of Null.

#include <cstdint>
#include <optional>

#include "platform/automation/variant.h"

namespace qm {

// --- To text --------------------------------------------------------------------------------
// Empty gives "", Null raises 94, Boolean "Verdadero"/"Falso", numbers with "," as decimal
// separator and no grouping (Double up to 15 significant digits, Single 7, Currency up to 4
// decimals), Date "DD/MM/YYYY" with " HH:MM:SS" when it has a time (time alone when the date part
// is 0), an object raises 13 (no default member), Error "Error N".
Text CStr(const Variant& v);

// --- To numbers -----------------------------------------------------------------------------
// Texts are read with the regional settings: optional blanks, a sign before or after the digits
// (or parentheses), "." groups thousands and is skipped, "," separates decimals, an exponent "E".
// A text that is not a number raises 13. Empty is 0; Boolean True is -1.
// Integer targets round halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2) and raise 6 out of range.
int32_t CLng(const Variant& v);
int16_t CInt(const Variant& v);
uint8_t CByte(const Variant& v);
double CDbl(const Variant& v);
float CSng(const Variant& v);
Currency CCur(const Variant& v);  // rounds halves to even at four decimals
bool CBool(const Variant& v);     // numbers: nonzero is True; texts: "Verdadero"/"Falso"/"True"/"False" or a number
Date CDate(const Variant& v);     // numbers as serials; texts "D/M/Y" or "D-M-Y" [" H:M[:S]"]

// The text read as a number under the regional settings, or nothing when it is not one.
std::optional<double> parseNumber(TextView s);

// True when the value is a number, or a text (or Empty) that reads as one; Date and Null are not.
bool IsNumeric(const Variant& v);
// True when the value is a date, or a text that reads as one.
bool IsDate(const Variant& v);

// The leading number of a text: blanks skipped, an optional sign, digits with "." as the only
// decimal point (and an exponent "E"/"D"), stopping at the first character that cannot continue
// the number; 0 when there is none.
double Val(TextView s);

// Whole-number rounding as the platform does it: halves to the even neighbour; 6 out of range.
int32_t roundToLong(double d);
int16_t roundToInteger(double d);

// --- Dates ----------------------------------------------------------------------------------
// Serial of a calendar date; false/raise when the parts do not make a valid date (year 100-9999).
bool isValidDate(int year, int month, int day) noexcept;
Date DateSerial(int year, int month, int day);  // raises 5 when not a valid date
Date TimeSerial(int hour, int minute, int second);
struct DateParts {
    int year, month, day, hour, minute, second;
};
DateParts splitDate(Date d);

}  // namespace qm
