#include "engine/Unparstypes.h"

namespace vorn {

namespace {
constexpr std::string_view kLineBreakJoin = "\" \\n \"";
}

void AppendQuoted(std::string& out, std::string_view value)
{
    out.push_back('"');
    std::size_t run = 0; // start of the bytes not yet copied
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '"' && c != '\n' && c != '\r')
            continue;
        out.append(value.data() + run, i - run);
        run = i + 1;
        if (c == '"')
            out += "\"\"";
        // An LF of a CR LF pair is implied by the join; a lone LF is a break of its own.
        else if (c == '\r' || i == 0 || value[i - 1] != '\r')
            out += kLineBreakJoin;
    }
    out.append(value.data() + run, value.size() - run);
    out.push_back('"');
}

std::string QuoteString(std::string_view value)
{
    std::string out;
    out.reserve(value.size() + 2);
    AppendQuoted(out, value);
    return out;
}

std::string UnquoteString(std::string_view text)
{
    // The common literal: closed, with no doubled quote and nothing joined to it.
    if (std::string_view piece; UnquoteInPlace(text, piece))
        return std::string(piece);
    std::string result;
    std::string scratch;
    bool inLiteral = false;
    const std::size_t len = text.size();
    // Positions count from 1 so that "i < len" stops before the last byte: a literal's closing quote is never
    // taken for the opening of another, and an unclosed literal loses its last byte.
    std::size_t i = 1;
    while (i < len) {
        const char c = text[i - 1];
        if (c == '"') {
            inLiteral = !inLiteral;
            scratch.clear();
            ++i;
            if (i >= len)
                break;
            if (!inLiteral && text[i - 1] == '"') {
                result.push_back('"');
                ++i;
                inLiteral = true;
            }
            continue;
        }
        if (inLiteral) {
            result.push_back(c);
        } else {
            scratch.push_back(c);
            const std::size_t n = scratch.size();
            if (n >= 2 && scratch[n - 2] == '\\' && scratch[n - 1] == 'n') {
                result += "\r\n";
                scratch.resize(n - 2);
            }
        }
        ++i;
    }
    return result;
}

} // namespace vorn
