/*
 * Checks the shell quoting helper in two ways. A table pins the exact quoted text for each word,
 * whether it is left bare or wrapped in single quotes. A round trip runs each quoted word through
 * a real shell with printf and expects the same bytes back. The second test needs a shell that
 * popen can start.
 */
#include "dovrel/core/models/ShellQuote.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace dovrel {
namespace {

// Words made only of letters, digits and the characters . - @ : , / % + = _ stay bare. Every other
// word is wrapped in single quotes, including the empty word, a leading tilde, a glob star and
// non-ASCII text.
TEST(ShellQuoteTest, QuotesEveryWordThatIsNotPlainlySafe) {
    struct Case {
        const char* word;
        const char* quoted;
    };
    const Case cases[] = {
        {"com.apple.dock", "com.apple.dock"},
        {"autohide-delay", "autohide-delay"},
        {"-0.5", "-0.5"},
        {"user@host:1,2/%+=_", "user@host:1,2/%+=_"},
        {"", "''"},
        {"two words", "'two words'"},
        {"~/Desktop", "'~/Desktop'"},
        {"it's", "'it'\\''s'"},
        {"'", "''\\'''"},
        {"$(reboot)", "'$(reboot)'"},
        {"`id`", "'`id`'"},
        {"a\"b", "'a\"b'"},
        {"x;y|z&", "'x;y|z&'"},
        {"line\nbreak", "'line\nbreak'"},
        {"*", "'*'"},
        {"Müzik", "'Müzik'"},
    };
    for (const Case& c : cases) {
        // A single quote inside a word becomes '\'', which closes the quote, adds an escaped quote
        // and reopens it. For example, "it's" turns into 'it'\''s'. Streaming the word into the
        // failure message names the failing case.
        EXPECT_EQ(shellQuote(c.word), c.quoted) << c.word;
    }
}

// What a shell makes of the quoted word must be the original, byte for byte.
std::string echoedByShell(const std::string& word) {
    // With a fixed '%s' format, printf prints its argument as given, with no trailing newline, so
    // the output is exactly the word the shell rebuilt from the quoting.
    const std::string command = "printf '%s' " + shellQuote(word);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        // This marker never equals any tested word, so a failed launch shows up as a mismatch
        // rather than a crash.
        return "<popen failed>";
    }
    std::string output;
    std::array<char, 256> buffer{};
    // Reads until fread returns 0 and appends only the bytes actually read, so embedded newlines,
    // tabs and multi-byte characters survive intact.
    for (std::size_t read = 0; (read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        output.append(buffer.data(), read);
    }
    pclose(pipe);
    return output;
}

// Each word carries quotes, substitutions, globs, a tilde, backslashes, a leading dash or a
// history marker. If any of them escaped the quoting, printf's output would differ from the word.
TEST(ShellQuoteTest, ShellReadsTheQuotedWordBack) {
    const char* hostile[] = {
        "plain",
        "two words",
        "x\"; echo injected; \"",
        "'; echo injected; '",
        "$(echo injected)",
        "`echo injected`",
        "${HOME}",
        "~",
        "a\\b\\\\c",
        "tab\there",
        "new\nline",
        "glob * ? [a]",
        "-n",
        "!history",
        "ünïcödé ✓",
    };
    for (const char* word : hostile) {
        EXPECT_EQ(echoedByShell(word), word) << word;
    }
}

}  // namespace
}  // namespace dovrel
