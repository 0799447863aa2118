#pragma once

#include "platform/prefstore/PreferenceStore.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace platform {

// The `defaults` command over the preference store. It answers the command lines Dovrel runs on
// macOS with macOS's output, exit statuses and standard-error phrases, since callers classify a
// failure by those phrases ("does not exist", "not found", "Could not write domain", ...).
class DefaultsCommand {
  public:
    DefaultsCommand(PreferenceStore& store, bool fullDiskAccess, std::ostream& out,
                    std::ostream& err);

    // `arguments` is the command line after the program name; returns the exit status.
    int run(const std::vector<std::string>& arguments);

    static void printUsage(std::ostream& stream);

  private:
    enum class Access { reading, writing };

    int read(const std::vector<std::string>& arguments);
    int exportDomain(const std::vector<std::string>& arguments);
    int write(const std::vector<std::string>& arguments);
    int remove(const std::vector<std::string>& arguments);

    void writeValue(const std::string& domain, const std::string& key,
                    const std::vector<std::string>& valueArguments);
    void replaceDomain(const std::string& domain, const std::string& text);
    void checkDomain(const std::string& domain, Access access) const;
    void modifyDomain(const std::string& domain, const std::function<void(plist_t)>& edit);

    PreferenceStore& store_;
    bool fullDiskAccess_;
    bool currentHost_ = false;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace platform
