#pragma once
// Floating-point text: the conversion and the general output format that the arithmetic,
// comparison and date functions share. The decimal separator is passed in, so this stays free of
// the settings and of Windows.

#include <optional>
#include <string>
#include <string_view>

namespace taluma {

// Blanks around, optional sign, digits with at most one `decimalSep`, optional exponent. The empty
// text, overflow and anything else are not numbers.
std::optional<double> ReadFloat(std::string_view text, char decimalSep);

// At most 15 significant digits, fixed notation for magnitudes from 0.00001 below 1E15, scientific
// ("1E20", "-2.5E-7") otherwise; no trailing zeros.
std::string FloatText(double value, char decimalSep);

// The same with the current decimal separator.
std::optional<double> ReadFloat(std::string_view text);
std::string FloatText(double value);

}  // namespace taluma
