#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace pelm {

// Text values of the user defaults, per domain. The kit keeps its own settings (the stored
// interface language and the like) in the running program's domain through this seam, so that
// tests can put an in-memory store in place of the preference files.
class PelmUserDefaults {
  public:
    virtual ~PelmUserDefaults() = default;

    // Absent when the key is missing or holds something other than text.
    virtual std::optional<std::string> string(const std::string& domain,
                                              const std::string& key) const = 0;
    // Never throws: a store that cannot be written reports it on standard error.
    virtual void setString(const std::string& domain, const std::string& key,
                           const std::string& value) = 0;
    virtual void removeObject(const std::string& domain, const std::string& key) = 0;

    // The process-wide store (the preference store by default) and replacing it.
    static std::shared_ptr<PelmUserDefaults> shared();
    static void setShared(std::shared_ptr<PelmUserDefaults> defaults);

    // The running program's own domain, its bundle identifier; "com.fennimor.dovrel" unless set.
    static std::string applicationDomain();
    static void setApplicationDomain(std::string domain);

    // The shared store on the application's domain: what UserDefaults.standard is on macOS.
    static std::optional<std::string> standardString(const std::string& key);
    static void setStandardString(const std::string& key, const std::string& value);
    static void removeStandardObject(const std::string& key);
};

// Over the preference files that the `defaults` stand-in keeps.
class PelmPreferenceStoreUserDefaults : public PelmUserDefaults {
  public:
    // An absent root means the preference store's default root, looked up at each access so a
    // changed DOVREL_PREFERENCES_DIR is honoured.
    explicit PelmPreferenceStoreUserDefaults(std::optional<std::filesystem::path> root = {});

    std::optional<std::string> string(const std::string& domain,
                                      const std::string& key) const override;
    void setString(const std::string& domain, const std::string& key,
                   const std::string& value) override;
    void removeObject(const std::string& domain, const std::string& key) override;

  private:
    std::filesystem::path root() const;
    std::optional<std::filesystem::path> root_;
};

// Kept in memory only; for tests and for programs that must not touch the user's settings.
class PelmInMemoryUserDefaults : public PelmUserDefaults {
  public:
    std::optional<std::string> string(const std::string& domain,
                                      const std::string& key) const override;
    void setString(const std::string& domain, const std::string& key,
                   const std::string& value) override;
    void removeObject(const std::string& domain, const std::string& key) override;

  private:
    mutable std::mutex lock_;
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace pelm
