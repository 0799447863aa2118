#pragma once

#include "pelmkit/core/system/PelmUserDefaults.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {

// The kit's user defaults over the preference files that the `defaults` stand-in keeps: what the
// programs run on. Texts, Booleans and lists of texts are stored as the property-list values of
// those kinds, so `defaults read` shows them as a macOS program's own.
class PreferenceStoreUserDefaults : public pelm::PelmUserDefaults {
  public:
    // An absent root means the preference store's default root, looked up at each access so a
    // changed DOVREL_PREFERENCES_DIR is honoured.
    explicit PreferenceStoreUserDefaults(std::optional<std::filesystem::path> root = {});

    // A domain the store refuses, an unreadable or a damaged file all read as holding nothing.
    std::optional<std::string> string(const std::string& domain,
                                      const std::string& key) const override;
    std::optional<bool> boolean(const std::string& domain, const std::string& key) const override;
    std::optional<std::vector<std::string>> stringArray(const std::string& domain,
                                                        const std::string& key) const override;
    void setString(const std::string& domain, const std::string& key,
                   const std::string& value) override;
    void setBool(const std::string& domain, const std::string& key, bool value) override;
    void setStringArray(const std::string& domain, const std::string& key,
                        const std::vector<std::string>& value) override;
    void removeObject(const std::string& domain, const std::string& key) override;

  private:
    std::filesystem::path root() const;
    std::optional<std::filesystem::path> root_;
};

// Makes the preference store the process-wide user defaults of the kit. Each program's entry
// calls it first, before anything reads a setting.
void installPreferenceStoreUserDefaults();

}  // namespace dovrel
