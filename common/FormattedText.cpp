/*
 * Formats an int in two passes, first measuring and then writing, and hands the text to an
 * autoreleased holder so the caller has nothing to free.
 */
#include "common/FormattedText.h"

#include <cstdio>
#include <string>

#include "platform/ref.h"

using namespace lumen;

namespace {

// Holds a formatted text until the autorelease pool drains.
class FormattedText : public Ref {
public:
    explicit FormattedText(std::string text) : _text(std::move(text)) {}
    const char* c_str() const { return _text.c_str(); }

private:
    std::string _text;
};

} // namespace

const char* getFormatedString(IntFormat format, int value)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // With a null buffer snprintf only returns the length: "%03d" with 7 gives 3. An error gives a
    // negative length and so an empty text.
    int length = std::snprintf(nullptr, 0, format.c_str(), value);
    std::string text(length > 0 ? std::size_t(length) : 0, '\0');
    // The extra byte is the terminator, which lands on the string's own closing null.
    if (length > 0)
        std::snprintf(text.data(), text.size() + 1, format.c_str(), value);
#pragma GCC diagnostic pop
    auto* holder = new FormattedText(std::move(text));
    holder->autorelease();
    // The pointer is taken from the holder, after the move, so it lives exactly as long as the
    // holder does.
    return holder->c_str();
}
