#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// Text that came from outside (a file, a preference value, another program's message) made safe
// to show on a terminal or in a line of a log: escape sequences of its own could set the
// window's title, clear the screen or colour what follows, a line break could forge a line, and
// a bidirectional override could show the text in another order than it is.
namespace pelm::terminal {

enum class LineBreaks {
    // A text that must stay on its line: line feeds and tabs are escaped too.
    escaped,
    // A text of several lines laid out by its writer: line feeds and tabs are kept.
    kept,
};

// Controls (C0, DEL, C1), bytes that are no UTF-8, the line and paragraph separators and the
// marks, embeddings, overrides and isolates of bidirectional text, written as escapes: "\n",
// "\r", "\t", "\x1b" for a C0 control, DEL or a stray byte, "\u009b" or "\u202e" for the
// others. Everything else, backslashes included, is left as it is.
std::string escapedControls(std::string_view text, LineBreaks lineBreaks = LineBreaks::escaped);

// The characters beyond ASCII that escapedControls writes as "\uXXXX": C1 controls, the line and
// paragraph separators, and the characters that steer bidirectional text (the Arabic letter
// mark, LRM and RLM, LRE to RLO, LRI to PDI).
bool isInvisibleSteering(char32_t c);

// JSON text (as a JSON library writes it, its own escapes made) with DEL and the characters of
// isInvisibleSteering written as "\u007f", "\u202e": still valid JSON that decodes to the same
// text, but neither a terminal that shows it nor a reader that splits it into lines at U+2028 or
// NEL is steered by what a string in it holds. Such characters occur only inside strings.
std::string jsonWithSteeringEscaped(std::string_view json);

// The code point of the well-formed UTF-8 sequence that starts at `at`, and its length in bytes;
// a length of 0 for a byte that starts none.
std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t at);

}  // namespace pelm::terminal
