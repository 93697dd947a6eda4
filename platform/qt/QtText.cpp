/*
 * Converts between the layer's byte strings and QString. toQt decodes well-formed UTF-8 through
 * decodeAt and appendCodePoint, and stores every other byte as U+F700 plus the byte. fromQt
 * encodes back through appendUtf8 and turns those private-use characters into their bytes again.
 * Bytes below 0x80 always decode, so only U+F780..U+F7FF serve as escapes, and toQt also escapes
 * the bytes that would decode to one of them, which keeps the bytes to Qt to bytes round trip
 * exact.
 */
#include "platform/qt/QtText.h"

namespace vorn::qt {

namespace {

constexpr char32_t kEscapeBase = 0xF700;
// The escape range covers exactly the byte values 0x80..0xFF.
constexpr char32_t kEscapeFirst = kEscapeBase + 0x80;
constexpr char32_t kEscapeLast = kEscapeBase + 0xFF;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at text[i] and its code point; 0 when the byte starts none.
std::size_t decodeAt(std::string_view text, std::size_t i, char32_t& cp)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    const std::size_t left = text.size() - i;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    std::size_t len;
    // E0 needs a second byte of at least A0 and F0 at least 90, which rejects overlong forms. ED
    // at most 9F rejects surrogates, and F4 at most 8F keeps code points at or below 0x10FFFF.
    unsigned char lo = 0x80, hi = 0xBF; // bounds of the second byte
    // C0 and C1 could only start overlong two-byte forms, and F5 and above lie past the Unicode
    // range, so they fall through to 0.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
        if (c == 0xE0)
            lo = 0xA0;
        if (c == 0xED)
            hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off at the end of the text gives 0, so each of its bytes is escaped on its
    // own.
    if (left < len || at(i + 1) < lo || at(i + 1) > hi)
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if (!isContinuation(at(i + k)))
            return 0;
        // E2 82 AC: cp starts at 2, becomes 0x82, then 0x82 << 6 | 0x2C = 0x20AC.
        cp = (cp << 6) | (at(i + k) & 0x3F);
    }
    return len;
}

void appendCodePoint(QString& out, char32_t cp)
{
    if (cp >= 0x10000) {
        // U+1F600: 0x1F600 - 0x10000 = 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and the
        // low unit is 0xDC00 + 0x200 = 0xDE00.
        out.append(QChar(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10))));
        out.append(QChar(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))));
    } else {
        out.append(QChar(static_cast<char16_t>(cp)));
    }
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

QString toQt(std::string_view text)
{
    QString out;
    // Every byte yields at most one UTF-16 unit, so the byte count is an upper bound.
    out.reserve(static_cast<qsizetype>(text.size()));
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        const std::size_t len = decodeAt(text, i, cp);
        // A decoded escape character would come back as a single byte, so its bytes are escaped instead.
        if (len == 0 || (cp >= kEscapeFirst && cp <= kEscapeLast)) {
            appendCodePoint(out, kEscapeBase + static_cast<unsigned char>(text[i]));
            ++i;
        } else {
            appendCodePoint(out, cp);
            i += len;
        }
    }
    return out;
}

std::string fromQt(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        // A paired surrogate becomes one code point; a lone one becomes U+FFFD, since UTF-8 cannot
        // hold it.
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(static_cast<char16_t>(cp), text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(cp)) {
            cp = 0xFFFD;
        }
        // U+F7A9 comes back as the byte 0xA9; U+F700..U+F77F are not escapes and are encoded as
        // UTF-8.
        if (cp >= kEscapeFirst && cp <= kEscapeLast)
            out += static_cast<char>(cp - kEscapeBase);
        else
            appendUtf8(out, cp);
    }
    return out;
}

} // namespace vorn::qt
