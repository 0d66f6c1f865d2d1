#pragma once

// Values that cross the command channel: the parameters callers hand to an operation
// (Number) and the results array a reply carries (Results).

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

namespace pendant {

// A parameter value as the caller gave it: an integer or a real. The catalogue decides how it
// goes out (a real, an integer cut from it, or unchanged in the caller's form).
class Number {
  public:
    template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
    Number(T v) {  // NOLINT: implicit on purpose, so rb.ptpmove(100, -50, ...) reads naturally
        if constexpr (std::is_floating_point_v<T>) {
            real_ = true;
            r_ = static_cast<double>(v);
        } else {
            i_ = static_cast<long long>(v);
            r_ = static_cast<double>(v);
        }
    }

    bool isReal() const { return real_; }
    double real() const { return r_; }
    // The value as an integer, its fraction dropped; throws std::invalid_argument for a
    // real that is not finite or does not fit.
    long long integer() const;

  private:
    bool real_ = false;
    long long i_ = 0;
    double r_ = 0.0;
};

// Names used in the operation signatures to say how a parameter goes out. All are Number:
// Real is sent as a real, Int is sent as an integer (a real given is cut), Raw is sent in the
// form the caller passed.
using Real = Number;
using Int = Number;
using Raw = Number;

// The results of one command. Normally a JSON array whose element 0 is the success flag
// ([true, ...] or [false, category, code]); the client's own failure is [false, 99, 1].
// Two other forms exist: a bare false (the request could not be written at all) and none
// (a short position query whose reply had neither of its two lengths). Both test !ok().
//
//   Results r = rb.syssts(5);
//   if (r.ok()) queued = r.integer(1);
//   else status(commandErrorText(r));      // ErrorTables.h
//
// Element access never throws: an index past the end gives a null value or the fallback.
class Results {
  public:
    Results() = default;  // none
    explicit Results(nlohmann::json j) : j_(std::move(j)) {}

    static Results failure() { return Results(nlohmann::json::array({false, 99, 1})); }
    static Results bareFalse() { return Results(nlohmann::json(false)); }
    static Results none() { return Results(); }

    bool ok() const { return size() > 0 && j_[0].is_boolean() && j_[0].get<bool>(); }
    bool isArray() const { return j_.is_array(); }
    bool isBareFalse() const { return j_.is_boolean() && !j_.get<bool>(); }
    bool isNone() const { return j_.is_null(); }
    bool isClientFailure() const { return *this == failure(); }

    std::size_t size() const { return j_.is_array() ? j_.size() : 0; }
    const nlohmann::json& operator[](std::size_t i) const;
    double real(std::size_t i, double fallback = 0.0) const;
    long long integer(std::size_t i, long long fallback = 0) const;
    // Elements 1 and 2 of a failure, or -1.
    int category() const { return static_cast<int>(integer(1, -1)); }
    int code() const { return static_cast<int>(integer(2, -1)); }

    const nlohmann::json& json() const { return j_; }
    nlohmann::json& json() { return j_; }
    std::string dump() const { return j_.dump(); }

    bool operator==(const Results& o) const { return j_ == o.j_; }
    bool operator!=(const Results& o) const { return !(*this == o); }

  private:
    nlohmann::json j_;
};

}  // namespace pendant
