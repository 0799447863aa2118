#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pelm {

// The user defaults, per domain: texts, Booleans and lists of texts, the kinds the kit and its
// programs keep. The kit keeps its own settings (the stored interface language and the like) in
// the running program's domain through this seam and never reaches a store of files itself: each
// program installs the store it runs on at start (on Linux the preference store that the
// `defaults` stand-in keeps, so that `defaults read` shows the same values), and tests put an
// in-memory store or one over a temporary folder in its place.
class PelmUserDefaults {
  public:
    virtual ~PelmUserDefaults() = default;

    // Each read is absent when the key is missing or holds a value of another kind.
    virtual std::optional<std::string> string(const std::string& domain,
                                              const std::string& key) const = 0;
    virtual std::optional<bool> boolean(const std::string& domain,
                                        const std::string& key) const = 0;
    // The texts of a list, in order; the list's items that are not texts are left out.
    virtual std::optional<std::vector<std::string>> stringArray(const std::string& domain,
                                                                const std::string& key) const = 0;

    // Writes never throw: a store that cannot be written reports it on standard error.
    virtual void setString(const std::string& domain, const std::string& key,
                           const std::string& value) = 0;
    virtual void setBool(const std::string& domain, const std::string& key, bool value) = 0;
    virtual void setStringArray(const std::string& domain, const std::string& key,
                                const std::vector<std::string>& value) = 0;
    virtual void removeObject(const std::string& domain, const std::string& key) = 0;

    // The process-wide store and replacing it; null puts back the default, a store in memory
    // (a program that installs none keeps its settings for as long as it runs, and touches no
    // file of the user's).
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

// Kept in memory only; the default store, and one for tests.
class PelmInMemoryUserDefaults : public PelmUserDefaults {
  public:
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
    using Value = std::variant<std::string, bool, std::vector<std::string>>;

    template <typename Kind>
    std::optional<Kind> read(const std::string& domain, const std::string& key) const;
    void write(const std::string& domain, const std::string& key, Value value);

    mutable std::mutex lock_;
    std::map<std::pair<std::string, std::string>, Value> values_;
};

}  // namespace pelm
