// One integer formatted into a short-lived text.
#pragma once

#include <cstddef>

// A printf format that holds exactly one int conversion (d, i, u, x, X, o or c,
// with optional flags, width and precision, no length modifier), checked when
// the game is compiled: only string literals are accepted, so a text from the
// player or a file can never become a format.
class IntFormat {
public:
    template <std::size_t N>
    consteval IntFormat(const char (&text)[N]) : _text(text)
    {
        if (!hasOneIntConversion(text, N - 1))
            throw "the format needs exactly one int conversion";
    }
    const char* c_str() const { return _text; }

    static constexpr bool hasOneIntConversion(const char* text, std::size_t length)
    {
        int conversions = 0;
        for (std::size_t i = 0; i < length; ++i) {
            if (text[i] != '%')
                continue;
            ++i;
            if (i < length && text[i] == '%')
                continue;
            while (i < length && isFlag(text[i]))
                ++i;
            while (i < length && isDigit(text[i]))
                ++i;
            if (i < length && text[i] == '.') {
                ++i;
                while (i < length && isDigit(text[i]))
                    ++i;
            }
            if (i >= length || !isIntConversion(text[i]))
                return false;
            ++conversions;
        }
        return conversions == 1;
    }

private:
    static constexpr bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
    static constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static constexpr bool isIntConversion(char c)
    {
        return c == 'd' || c == 'i' || c == 'u' || c == 'x' || c == 'X' || c == 'o' || c == 'c';
    }
    const char* _text;
};

// The format applied to the value. The text belongs to the autorelease pool:
// it lives until the end of the current frame; copy it to keep it longer.
const char* getFormatedString(IntFormat format, int value);
