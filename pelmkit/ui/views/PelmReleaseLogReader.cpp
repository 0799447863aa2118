#include "pelmkit/ui/views/PelmReleaseLogReader.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace pelm::PelmReleaseLogReader {

namespace {

std::string lowered(const std::string& text) {
    return unicode::lowercased(text);
}

}  // namespace

std::vector<PelmReleaseLogRecord> load(const std::filesystem::path& file,
                                       const std::optional<std::string>& app) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return {};
    }
    const std::string text{std::istreambuf_iterator<char>(stream),
                           std::istreambuf_iterator<char>()};
    return parse(text, app);
}

std::vector<PelmReleaseLogRecord> parse(std::string_view text,
                                        const std::optional<std::string>& app) {
    const std::optional<std::string> filter =
        app ? std::optional<std::string>(lowered(*app)) : std::nullopt;
    std::vector<PelmReleaseLogRecord> records;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        // Lines are judged one by one: a torn or mis-encoded line costs that line only.
        if (line.empty() || !unicode::isValidUTF8(line)) {
            continue;
        }
        auto record = PelmReleaseLogRecord::fromJSONLine(line);
        if (!record || (filter && lowered(record->app) != *filter)) {
            continue;
        }
        records.push_back(std::move(*record));
    }
    std::reverse(records.begin(), records.end());
    return records;
}

std::vector<PelmReleaseLogRecord> loadBundled(const std::optional<std::string>& app,
                                              const PelmBundle& bundle) {
    const auto resources = bundle.resourcesPath();
    if (!resources) {
        return {};
    }
    const std::filesystem::path file = *resources / "release-log.jsonl";
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return {};
    }
    return load(file, app);
}

}  // namespace pelm::PelmReleaseLogReader
