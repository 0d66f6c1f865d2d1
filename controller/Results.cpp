/*
 * Reads numbers leniently from replies but strictly from callers: a missing or unusable reply
 * element gives the fallback, while a parameter that cannot become an integer throws. Both cut
 * fractions toward zero, so 4.7 gives 4 and -4.7 gives -4.
 */
#include "controller/Results.h"

#include <cmath>
#include <stdexcept>

namespace pendant {

long long Number::integer() const {
    if (!real_)
        return i_;
    // The range check keeps the cast defined; whole values up to 2^63 fit.
    if (!std::isfinite(r_) || r_ >= 9223372036854775808.0 || r_ < -9223372036854775808.0)
        throw std::invalid_argument("not an integer value: " + std::to_string(r_));
    return static_cast<long long>(r_);
}

const nlohmann::json& Results::operator[](std::size_t i) const {
    // Static, because the returned reference must outlive the call.
    static const nlohmann::json null;
    return i < size() ? j_[i] : null;
}

double Results::real(std::size_t i, double fallback) const {
    const auto& v = (*this)[i];
    return v.is_number() ? v.get<double>() : fallback;
}

long long Results::integer(std::size_t i, long long fallback) const {
    const auto& v = (*this)[i];
    if (v.is_number_integer())
        return v.get<long long>();
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Checked before the cast, which is undefined for NaN, infinities and values outside the
        // range.
        if (std::isfinite(d) && d < 9223372036854775808.0 && d >= -9223372036854775808.0)
            return static_cast<long long>(d);
    }
    return fallback;
}

}  // namespace pendant
