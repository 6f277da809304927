#pragma once
// The runtime's string forms of values: 15 significant digits, no ".0" on whole floats, "NaN", "Infinity".
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

std::string floatToString(double v);

inline std::string stdString(const std::string& s) {
    return s;
}
inline std::string stdString(std::string_view s) {
    return std::string(s);
}
inline std::string stdString(const char* s) {
    return s ? std::string(s) : std::string("null");
}
inline std::string stdString(char c) {
    return std::string(1, c);
}
inline std::string stdString(bool b) {
    return b ? "true" : "false";
}
inline std::string stdString(std::nullptr_t) {
    return "null";
}
template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) std::string
    stdString(T v) {
    return std::to_string(v);
}
template <typename T>
requires std::is_floating_point_v<T> std::string stdString(T v) {
    return floatToString(static_cast<double>(v));
}
// Anything with a toString() member (Dynamic, points, records).
template <typename T>
requires requires(const T& t) {
    t.toString();
}
std::string stdString(const T& v) {
    return v.toString();
}
