// 100,000 generated tax identifiers checked with clsValNIF and 100,000 bank accounts with
// clsValBanco, called by member name on objects created by name as a host does, against plain
// loops over the same texts doing the same checks (trim, upper case, the person form and then
// the entity form, the control character; the parts zero-filled and the two check digits). The
// typed calls on the same classes show what the calls by name add.
//
// INI reads: one key at a time from a file of 1,000 keys, read anew each time (nothing is cached
// between calls), by member name on the global General as a host does and through the engine's
// typed call, against a plain loop that reads the same file and scans the same text for the key
// without regard to case.
//
// Prints each pair's ratio; fails (exit 1) when a call fails, a box appears, or the project and
// the plain loop disagree on how many are valid or on a value read.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/automation/convert.h"
#include "platform/automation/registry.h"
#include "platform/platform.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/system/ini.h"
#include "platform/ui/desktop.h"
#include "toolkit/val_banco.h"
#include "toolkit/val_nif.h"

namespace {

using qm::Text;
using qm::TextView;
using qm::Variant;
// Both data sets are drawn to this size; identificadores may end one short, so the benchmarks
// count with datos.size() and not with this constant.
constexpr int kCasos = 100000;

// Installed for the whole run: any box fails it.
qm::bench::Guard& guardia() {
    // Built on the first call, which main makes before any data is generated or timed.
    static qm::bench::Guard g;
    return g;
}

// A linear congruential generator with a fixed seed. Each data set starts its own Azar, so drawing
// more numbers for one does not shift the others.
struct Azar {
    uint64_t s = 0x2545F4914F6CDD1DULL;
    uint32_t operator()(uint32_t n) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after short cycles, so the upper 31 are used.
        // The result lies in 0 to n - 1, and n must not be 0.
        return static_cast<uint32_t>(s >> 33) % n;
    }
};

// Leading zeros can come out, so the text has exactly n characters; it moves the generator on by n
// draws.
Text cifras(Azar& a, int n) {
    Text t;
    for (int i = 0; i < n; ++i) t += static_cast<wchar_t>(L'0' + a(10));
    return t;
}

// ---------------------------------------------------------------------------------------------
// The plain checks.

constexpr TextView kLetrasNif = L"TRWAGMYFPDXBNJZSQVHLCKE";
// Indexed by the control value: 0 gives J, 1 gives A, 9 gives I.
constexpr TextView kLetrasCif = L"JABCDEFGHI";

// True for an empty text too, so callers check the length or emptiness themselves.
bool sonCifras(TextView s) {
    for (wchar_t c : s)
        if (c < L'0' || c > L'9') return false;
    return true;
}

// Trimmed and upper-cased, then a person's identifier or else an entity's, with its control character.
bool nifValido(TextView entrada) {
    std::size_t i = entrada.find_first_not_of(L' '), j = entrada.find_last_not_of(L' ');
    // An empty or all-blank text stops here; past this point both i and j are real positions.
    if (i == TextView::npos) return false;
    Text t(entrada.substr(i, j - i + 1));
    for (wchar_t& c : t) c = qm::foldUpper(c);
    // The fixed length is what lets the code below read t[0] and t[8] and cut the digits without
    // further checks.
    if (t.size() != 9) return false;
    const bool digito = t[0] >= L'0' && t[0] <= L'9';
    // A leading digit means eight digits from position 0, a leading letter seven from position 1.
    // W is also in the entity list below, but with seven digits after it it is decided here and
    // never reaches the entity sum.
    if (digito || TextView(L"KLXTMW").find(t[0]) != TextView::npos) {
        const TextView numero = TextView(t).substr(digito ? 0 : 1, digito ? 8 : 7);
        if (sonCifras(numero)) {
            int32_t n = 0;
            for (wchar_t c : numero) n = n * 10 + (c - L'0');
            // For 12345678Z, 12345678 % 23 is 14 and letter 14, counting from 0, is Z, so it is
            // valid. Eight digits at most keep n well inside 32 bits.
            return kLetrasNif[static_cast<std::size_t>(n % 23)] == t[8];
        }
    }
    // A text that began with a digit has no entity form, so it ends here when its first eight
    // characters were not all digits.
    if (digito || TextView(L"ABCDEFGHNPQSW").find(t[0]) == TextView::npos) return false;
    const TextView d = TextView(t).substr(1, 7);
    if (!sonCifras(d)) return false;
    int suma = 0;
    for (std::size_t k = 0; k < 7; ++k) {
        const int x = d[k] - L'0';
        // Digits at even k are doubled and the two digits of the product added. 1234567 gives 2 +
        // 2 + 6 + 4 + 1 + 6 + 5 = 26: the 5 becomes 10 and counts 1, the 7 becomes 14 and counts
        // 5.
        suma += k % 2 == 0 ? (2 * x) / 10 + (2 * x) % 10 : x;
    }
    // The sum 26 gives 4. The outer modulo matters when the sum is a multiple of ten: 10 - 0 would
    // be 10, which is neither a digit nor an index into kLetrasCif.
    const int c = (10 - suma % 10) % 10;
    const bool soloLetra = TextView(L"NPQS").find(t[0]) != TextView::npos;
    // The letter is accepted after any entity initial, the digit only when the initial is not N,
    // P, Q or S. With control value 4, B12345674 and B1234567D both pass, while P1234567 passes
    // only with D.
    return (!soloLetra && t[8] == L'0' + c) || t[8] == kLetrasCif[static_cast<std::size_t>(c)];
}

// Brings one part of an account to its full width. With a width of 4, both " 49 " and "000049"
// become "0049"; blank text stays empty and text with other characters comes back only trimmed, so
// the length and digit checks in cuentaValida turn them down.
Text parte(TextView dado, std::size_t ancho) {
    std::size_t i = dado.find_first_not_of(L' '), j = dado.find_last_not_of(L' ');
    Text t = i == TextView::npos ? Text() : Text(dado.substr(i, j - i + 1));
    if (t.empty() || !sonCifras(t)) return t;
    const std::size_t ceros = t.find_first_not_of(L'0');
    // For a part made of zeros alone there is no other digit to stop at, so everything is erased
    // and the next line fills it up again to the full width.
    t.erase(0, ceros == Text::npos ? t.size() : ceros);
    // A number still longer than the width is left as it is, not cut, and so fails the caller's
    // length check.
    if (t.size() < ancho) t.insert(0, ancho - t.size(), L'0');
    return t;
}

// 11 minus the remainder runs from 1 to 11, and the two values that do not fit in one digit are
// mapped: 10 to 1 and 11 to 0. The sum must not be negative.
wchar_t digitoControl(int suma) {
    const int d = 11 - suma % 11;
    return static_cast<wchar_t>(L'0' + (d == 10 ? 1 : d == 11 ? 0 : d));
}

// The four parts as a user would type them: the entity may lack its leading zeros, which parte
// puts back.
struct Cuenta {
    Text entidad, sucursal, dc, cuenta;
};

bool cuentaValida(const Cuenta& c) {
    // One weight per account digit. Entity and branch together have only eight digits, so they
    // start at the third weight, 4.
    static constexpr int kPesos[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    const Text e = parte(c.entidad, 4), s = parte(c.sucursal, 4), dc = parte(c.dc, 2), n = parte(c.cuenta, 10);
    // An empty text also has no character other than zero, so this refuses both blank and all-zero
    // entities and accounts. A branch of 0000 is allowed.
    if (e.find_first_not_of(L'0') == Text::npos || n.find_first_not_of(L'0') == Text::npos) return false;
    // Besides refusing malformed parts, this guarantees the eight and ten digits that the loops
    // below index.
    if (e.size() != 4 || s.size() != 4 || n.size() != 10 || !sonCifras(e) || !sonCifras(s) || !sonCifras(n))
        return false;
    const Text b = e + s;
    int s1 = 0, s2 = 0;
    // For entity 1234 and branch 5678 the sum is 4 + 16 + 15 + 40 + 45 + 42 + 21 + 48 = 231, a
    // multiple of 11, so the first check digit is 0.
    for (std::size_t k = 0; k < 8; ++k) s1 += (b[k] - L'0') * kPesos[k + 2];
    // For account 1234567890 the sum is 280, which leaves 5 when divided by 11, so the second
    // check digit is 6 and the pair is 06.
    for (std::size_t k = 0; k < 10; ++k) s2 += (n[k] - L'0') * kPesos[k];
    // The length is tested first, so a missing or short pair is refused before its characters are
    // read.
    return dc.size() == 2 && dc[0] == digitoControl(s1) && dc[1] == digitoControl(s2);
}

// ---------------------------------------------------------------------------------------------
// The generated data: mostly right, a quarter with a wrong control character, some malformed.

const std::vector<Text>& identificadores() {
    // Generated once and then shared by reference, so every way of checking runs over the same
    // texts in the same order.
    static const std::vector<Text> v = [] {
        Azar a;
        std::vector<Text> r;
        r.reserve(kCasos);
        while (r.size() < static_cast<std::size_t>(kCasos)) {
            Text t;
            // Out of eight draws on average, three give eight digits and a letter, two the form
            // with a leading letter, two an entity and one a text of irregular length.
            const uint32_t tipo = a(8);
            if (tipo < 3) {
                t = cifras(a, 8);
                t += kLetrasNif[static_cast<std::size_t>(std::stol(t) % 23)];
            } else if (tipo < 5) {
                const Text d = cifras(a, 7);
                t = Text(1, L"KLXTMW"[a(6)]) + d + kLetrasNif[static_cast<std::size_t>(std::stol(d) % 23)];
            } else if (tipo < 7) {
                // W is left out of the initials because nifValido settles it as a person's
                // identifier, with a different control letter.
                t = Text(1, L"ABCDEFGHNPQS"[a(12)]) + cifras(a, 7);
                int suma = 0;
                // The digits start at position 1, after the initial, so the doubled ones fall on
                // odd k here and on even k in nifValido.
                for (std::size_t k = 1; k < 8; ++k) {
                    const int x = t[k] - L'0';
                    suma += k % 2 == 1 ? (2 * x) / 10 + (2 * x) % 10 : x;
                }
                const int c = (10 - suma % 10) % 10;
                // Digit or letter by an even draw, whatever the initial. A digit after N, P, Q or
                // S is not accepted by nifValido, which adds some invalid ones.
                t += a(2) ? static_cast<wchar_t>(L'0' + c) : kLetrasCif[static_cast<std::size_t>(c)];
            } else {
                // One to ten digits, half of them followed by Z. A few can be valid by chance, so
                // the expected count comes from running nifValido and not from this generator.
                t = cifras(a, 1 + a(10)) + (a(2) ? L"Z" : L"");
            }
            if (tipo < 7 && a(4) == 0) t.back() = t.back() == L'A' ? L'B' : L'A';  // a wrong control character
            // One in eight goes in lower case between blanks, so that trimming and upper-casing
            // have work to do.
            if (a(8) == 0) t = L" " + qm::toLower(t) + L" ";
            if (!r.empty() && r.back() == t) continue;  // each assignment is a new text
            r.push_back(std::move(t));
        }
        // The benchmarks start again at the first text right after the last one, so these two must
        // differ as well. The text before the removed one differs from it, and so from the first.
        if (r.front() == r.back()) r.pop_back();
        return r;
    }();
    return v;
}

const std::vector<Cuenta>& cuentas() {
    static const std::vector<Cuenta> v = [] {
        Azar a;
        std::vector<Cuenta> r;
        r.reserve(kCasos);
        for (int i = 0; i < kCasos; ++i) {
            // The check digits stay empty until the full entity and branch are known; they are
            // computed below, before the entity may lose its zeros.
            Cuenta c{cifras(a, 4), cifras(a, 4), L"", cifras(a, 10)};
            static constexpr int kPesos[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
            const Text b = c.entidad + c.sucursal;
            int s1 = 0, s2 = 0;
            for (std::size_t k = 0; k < 8; ++k) s1 += (b[k] - L'0') * kPesos[k + 2];
            for (std::size_t k = 0; k < 10; ++k) s2 += (c.cuenta[k] - L'0') * kPesos[k];
            c.dc = Text{digitoControl(s1), digitoControl(s2)};
            // A quarter of the accounts get one check digit replaced, either of the two. The new
            // one is the first digit plus 1 to 9, modulo 10, so it never equals the first: 6 plus
            // 9 gives 5.
            if (a(4) == 0) c.dc[a(2)] = static_cast<wchar_t>(L'0' + (c.dc[0] - L'0' + 1 + a(9)) % 10);
            // "0049" becomes "49", which parte restores; an entity with no leading zeros stays the
            // same.
            if (a(4) == 0) c.entidad = std::to_wstring(std::stoi(c.entidad));  // typed without its zeros
            r.push_back(std::move(c));
        }
        return r;
    }();
    return v;
}

// The plain loop's count, worked out once. main asks for it before the benchmarks start, so
// neither this nor generating the texts falls inside a measure.
int esperadosNif() {
    static const int n = [] {
        int k = 0;
        for (const Text& t : identificadores()) k += nifValido(t);
        return k;
    }();
    return n;
}

int esperadosBanco() {
    static const int n = [] {
        int k = 0;
        for (const Cuenta& c : cuentas()) k += cuentaValida(c);
        return k;
    }();
    return n;
}

// Fails the benchmark when the run failed (a box appeared, a call failed) or the count of valid
// ones is not the plain loop's.
void comprobar(benchmark::State& state, int validos, int esperados, std::size_t casos) {
    // A call by name that throws leaves its count unfinished, so this comparison can report a
    // second failure next to the one already recorded.
    qm::bench::expect(validos == esperados, "the count of valid ones differs from the plain loop's");
    qm::bench::check(state);
    state.counters["validos"] = validos;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(casos));
}

// ---------------------------------------------------------------------------------------------

void BM_ValNIF_PorNombre(benchmark::State& state) {
    const auto& datos = identificadores();
    int validos = 0;
    try {
        // Created once, outside the timed loop: the figures cover the calls by name and not the
        // creation of the object.
        qm::ObjectRef v = qm::CreateObject(L"QM47_Toolkit.clsValNIF");
        for (auto _ : state) {
            // Starts again on each pass, so that the final count is that of one pass over the data
            // and can be compared with the expected one.
            validos = 0;
            for (const Text& t : datos) {
                qm::letProperty(v, L"strValor", Variant(t));
                validos += qm::getProperty(v, L"booVal_Correcto") == Variant(true);
            }
        }
    } catch (const qm::AutomationError& e) { qm::bench::fail(std::string("a call by name failed: ") + e.what()); }
    comprobar(state, validos, esperadosNif(), datos.size());
}

// Same object and same order of calls as by name, but resolved at compile time; the text is passed
// without wrapping it in a Variant here.
void BM_ValNIF_Directo(benchmark::State& state) {
    const auto& datos = identificadores();
    qm::toolkit::clsValNIF v;
    int validos = 0;
    for (auto _ : state) {
        validos = 0;
        for (const Text& t : datos) {
            v.strValor(t);
            validos += v.booVal_Correcto();
        }
    }
    comprobar(state, validos, esperadosNif(), datos.size());
}

void BM_ValNIF_BuclePlano(benchmark::State& state) {
    const auto& datos = identificadores();
    int validos = 0;
    for (auto _ : state) {
        validos = 0;
        for (const Text& t : datos) validos += nifValido(t);
        // Keeps the compiler from dropping a loop whose result would otherwise be overwritten by
        // the next pass.
        benchmark::DoNotOptimize(validos);
    }
    comprobar(state, validos, esperadosNif(), datos.size());
}

void BM_ValBanco_PorNombre(benchmark::State& state) {
    const auto& datos = cuentas();
    int validos = 0;
    try {
        qm::ObjectRef b = qm::CreateObject(L"QM47_Toolkit.clsValBanco");
        for (auto _ : state) {
            validos = 0;
            for (const Cuenta& c : datos) {
                // One object serves all the accounts, so all four parts are assigned before each
                // booValidar.
                qm::letProperty(b, L"strEntidad", Variant(c.entidad));
                qm::letProperty(b, L"strSucursal", Variant(c.sucursal));
                qm::letProperty(b, L"strDC", Variant(c.dc));
                qm::letProperty(b, L"strCuenta", Variant(c.cuenta));
                validos += qm::callMethod(b, L"booValidar") == Variant(true);
            }
        }
    } catch (const qm::AutomationError& e) { qm::bench::fail(std::string("a call by name failed: ") + e.what()); }
    comprobar(state, validos, esperadosBanco(), datos.size());
}

void BM_ValBanco_Directo(benchmark::State& state) {
    const auto& datos = cuentas();
    qm::toolkit::clsValBanco b;
    int validos = 0;
    for (auto _ : state) {
        validos = 0;
        for (const Cuenta& c : datos) {
            // The values are wrapped in a Variant here too, so the gap to the calls by name comes
            // from the calls and not from building the arguments.
            b.strEntidad(Variant(c.entidad));
            b.strSucursal(Variant(c.sucursal));
            b.strDC(Variant(c.dc));
            b.strCuenta(Variant(c.cuenta));
            validos += b.booValidar();
        }
    }
    comprobar(state, validos, esperadosBanco(), datos.size());
}

void BM_ValBanco_BuclePlano(benchmark::State& state) {
    const auto& datos = cuentas();
    int validos = 0;
    for (auto _ : state) {
        validos = 0;
        for (const Cuenta& c : datos) validos += cuentaValida(c);
        benchmark::DoNotOptimize(validos);
    }
    comprobar(state, validos, esperadosBanco(), datos.size());
}

// ---------------------------------------------------------------------------------------------
// INI reads.

constexpr int kClavesIni = 1000;

// The file and what it should give back. The three lists run in parallel: entry i of each belongs
// to the same key.
struct FicheroIni {
    std::string carpeta;
    Text ruta;
    std::vector<Text> secciones, claves, valores;  // one per key, in file order
};

// Ten sections of a hundred keys, with blanks around some "=" as people write them.
const FicheroIni& ficheroIni() {
    static const FicheroIni f = [] {
        FicheroIni r;
        // mkdtemp needs the six X at the end and writes the real name over them, so the text must
        // be modifiable and is read back afterwards.
        std::string plantilla = qm::sys::nativePath(qm::sys::tempDirectory()) + "/qm47-bench-ini-XXXXXX";
        if (!::mkdtemp(plantilla.data())) std::abort();
        r.carpeta = plantilla;
        r.ruta = qm::codepage::fromUtf8(plantilla) + L"/opciones.ini";
        std::vector<Text> lineas;
        Azar a;
        for (int i = 0; i < kClavesIni; ++i) {
            // Key 250 belongs to section 2; the header is written when i reaches a multiple of a
            // hundred, before its first key.
            const Text seccion = L"Sección " + std::to_wstring(i / 100);
            if (i % 100 == 0) lineas.push_back(L"[" + seccion + L"]");
            const Text clave = L"Clave_" + std::to_wstring(i);
            const Text valor = L"valor " + cifras(a, 1 + a(40));
            lineas.push_back(clave + (i % 3 ? L"=" : L" = ") + valor);
            r.secciones.push_back(seccion);
            r.claves.push_back(clave);
            // The blank after "=" is part of the value expected, since the readers trim the key
            // but not the value. Every third key, starting with the first, has it.
            r.valores.push_back(i % 3 ? valor : L" " + valor);
        }
        qm::sys::writeTextFile(r.ruta, lineas);
        return r;
    }();
    return f;
}

// Removes the file and its folder when main ends. The file goes first, because rmdir only removes
// an empty folder. If no INI benchmark ran, asking for the path here creates the file, which is
// then deleted.
struct BorrarFicheroIni {
    ~BorrarFicheroIni() {
        std::string c = ficheroIni().carpeta;
        ::unlink((c + "/opciones.ini").c_str());
        ::rmdir(c.c_str());
    }
};

// Compares byte by byte, taking each byte as the character with that number, as with ó, 0xF3 in
// both code page 1252 and Unicode. Without the cast to unsigned char such bytes could turn
// negative.
bool mismoNombre(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (qm::foldUpper(static_cast<unsigned char>(a[i])) != qm::foldUpper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Returns a view into the caller's bytes, without copying; it is valid only as long as they are.
std::string_view sinBlancos(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The plain loop: the whole file read with read(2), its lines scanned for the section and the
// key, the value cut to 254 characters and decoded.
Text leerIniPlano(const std::string& ruta, const std::string& seccion, const std::string& clave) {
    std::string bytes;
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened gives the same empty text as a key that is not there;
    // leerClaves then counts it as an error, since no value written is empty.
    if (fd < 0) return Text();
    char buffer[65536];
    for (ssize_t r; (r = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(r));
    ::close(fd);
    bool dentro = false;
    std::size_t inicio = 0;
    while (inicio < bytes.size()) {
        std::size_t fin = inicio;
        while (fin < bytes.size() && bytes[fin] != '\r' && bytes[fin] != '\n') ++fin;
        const std::string_view linea(bytes.data() + inicio, fin - inicio);
        const std::string_view t = sinBlancos(linea);
        if (!t.empty() && t[0] == '[') {
            // The next header ends the search, so only the first section with the name is looked
            // at.
            if (dentro) break;
            // For "[Sección 3]" the bracket is at position 10, so nine characters are taken from
            // position 1. Without a closing bracket the count becomes huge and substr stops at the
            // end of the line.
            dentro = mismoNombre(sinBlancos(t.substr(1, t.find(']') - 1)), seccion);
        } else if (dentro) {
            // Only the first "=" separates, so a value may contain others; a line without one is
            // passed over.
            const std::size_t igual = linea.find('=');
            if (igual != std::string_view::npos && mismoNombre(sinBlancos(linea.substr(0, igual)), clave))
                return qm::codepage::fromCp1252(linea.substr(igual + 1, 254));
        }
        // A carriage return followed by a line feed counts as one line end and skips two bytes. On
        // a last line without an ending this moves past the end of the text, which finishes the
        // loop.
        inicio = fin + (fin + 1 < bytes.size() && bytes[fin] == '\r' && bytes[fin + 1] == '\n' ? 2 : 1);
    }
    return Text();
}

// Reads key after key, one per iteration; fails when a value differs from the one written.
template <class Leer>
void leerClaves(benchmark::State& state, Leer leer) {
    const FicheroIni& f = ficheroIni();
    // The plain loop stops at the key it looks for, so later keys cost it more. Going round all
    // the keys in order spreads that cost evenly over a long run.
    std::size_t i = 0, errores = 0;
    for (auto _ : state) {
        Text v = leer(f, i);
        // The comparison is inside the timed loop, but it is the same for the three ways of
        // reading.
        errores += v != f.valores[i];
        benchmark::DoNotOptimize(v);
        i = (i + 1) % f.claves.size();
    }
    qm::bench::expect(errores == 0, "a value read differs from the one written");
    qm::bench::check(state);
    state.SetItemsProcessed(state.iterations());
}

void BM_INI_PorNombre(benchmark::State& state) {
    try {
        qm::ObjectRef g = qm::GlobalObject(L"QM47_Toolkit.General");
        leerClaves(state, [&](const FicheroIni& f, std::size_t i) {
            return qm::callMethod(g, L"INI_strLeerString",
                                  {Variant(f.ruta), Variant(f.secciones[i]), Variant(f.claves[i]), Variant(L"")})
                .text();
        });
    } catch (const qm::AutomationError& e) {
        qm::bench::fail(std::string("a call by name failed: ") + e.what());
        // An exception leaves leerClaves before its own check, so the failure is passed to this
        // benchmark's state here.
        qm::bench::check(state);
    }
}

void BM_INI_Directo(benchmark::State& state) {
    leerClaves(state, [](const FicheroIni& f, std::size_t i) {
        Text v;
        // The longest value generated has 47 characters, with its leading blank, so the limit of
        // 255 cuts none.
        qm::sys::iniReadString(f.ruta, f.secciones[i], f.claves[i], L"", 255, v);
        return v;
    });
}

void BM_INI_BuclePlano(benchmark::State& state) {
    const FicheroIni& f = ficheroIni();
    // The names as the file holds them, encoded once, as the project encodes its arguments per call.
    std::vector<std::string> secciones, claves;
    for (std::size_t i = 0; i < f.claves.size(); ++i) {
        secciones.push_back(qm::codepage::toCp1252(f.secciones[i]));
        claves.push_back(qm::codepage::toCp1252(f.claves[i]));
    }
    // The path is converted once, outside the measure; opening and reading the file is repeated
    // for each key.
    const std::string ruta = qm::sys::nativePath(f.ruta);
    leerClaves(state, [&](const FicheroIni&, std::size_t i) { return leerIniPlano(ruta, secciones[i], claves[i]); });
}

// Each runs three times, as many iterations as the library needs; the fastest counts.
BENCHMARK(BM_ValNIF_PorNombre)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_ValNIF_Directo)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_ValNIF_BuclePlano)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_ValBanco_PorNombre)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_ValBanco_Directo)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_ValBanco_BuclePlano)->Unit(benchmark::kMillisecond)->Repetitions(3);
// One key per iteration and not a whole data set, hence the smaller unit.
BENCHMARK(BM_INI_PorNombre)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_INI_Directo)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_INI_BuclePlano)->Unit(benchmark::kMicrosecond)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    guardia();
    // Declared before the run so that its destructor deletes the file only after the last
    // benchmark has read it.
    BorrarFicheroIni borrar;
    // Printing the counts also forces both data sets and both expected counts to be built before
    // anything is timed.
    std::printf("valid: %d of %zu identifiers, %d of %zu accounts\n", esperadosNif(), identificadores().size(),
                esperadosBanco(), cuentas().size());
    return qm::bench::run(argc, argv, [](qm::bench::Reporter& r) {
        // The first text of each pair is the middle of the benchmark names: "BM_" + "INI" +
        // "_Directo" is set against "BM_INI_BuclePlano". Renaming a benchmark function means
        // changing these texts too.
        const std::pair<const char*, const char*> pares[] = {{"ValNIF", "clsValNIF, 100,000 identifiers"},
                                                             {"ValBanco", "clsValBanco, 100,000 accounts"},
                                                             {"INI", "INI_strLeerString, one key of 1,000"}};
        for (const auto& [v, que] : pares)
            for (const auto& [forma, como] : {std::pair{"_PorNombre", "by member name"}, {"_Directo", "typed calls"}})
                r.ratio(std::string(que) + ", " + como + " / plain loop", std::string("BM_") + v + forma,
                        std::string("BM_") + v + "_BuclePlano");
    });
}
