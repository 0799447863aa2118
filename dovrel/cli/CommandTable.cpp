#include "dovrel/cli/CommandTable.h"

#include "dovrel/cli/AuditCommand.h"
#include "dovrel/cli/ExportProfileCommand.h"
#include "dovrel/cli/ExportScriptCommand.h"
#include "dovrel/cli/GetCommand.h"
#include "dovrel/cli/HelpCommand.h"
#include "dovrel/cli/HotCornersCommand.h"
#include "dovrel/cli/ImportProfileCommand.h"
#include "dovrel/cli/ListCommand.h"
#include "dovrel/cli/ModeCommand.h"
#include "dovrel/cli/PerAppCommand.h"
#include "dovrel/cli/ProfilesCommand.h"
#include "dovrel/cli/RollbackCommand.h"
#include "dovrel/cli/SetCommand.h"
#include "dovrel/cli/VersionCommand.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace dovrel::cli {
namespace {

struct Entry {
    std::vector<std::string_view> words;
    const Command& command;
};

const std::vector<Entry>& commandTable() {
    static const HelpCommand help;
    static const VersionCommand version;
    static const ListCommand list;
    static const ProfilesCommand profiles;
    static const GetCommand get;
    static const SetCommand set;
    static const RollbackCommand rollback;
    static const ModeCommand mode;
    static const AuditCommand audit;
    static const ExportScriptCommand exportScript;
    static const ExportProfileCommand exportProfile;
    static const ImportProfileCommand importProfile;
    static const PerAppCommand perApp;
    static const HotCornersCommand hotCorners;
    static const std::vector<Entry> table = {
        {{"help", "-h", "--help"}, help},
        {{"version", "-v", "--version"}, version},
        {{"list", "ls"}, list},
        {{"profiles", "modes"}, profiles},
        {{"get"}, get},
        {{"set"}, set},
        {{"rollback"}, rollback},
        {{"apply-profile", "mode"}, mode},
        {{"audit", "health"}, audit},
        {{"export-script"}, exportScript},
        {{"export-profile"}, exportProfile},
        {{"import-profile"}, importProfile},
        {{"per-app", "perapp"}, perApp},
        {{"hot-corners", "hotcorners"}, hotCorners},
    };
    return table;
}

}  // namespace

const Command* findCommand(std::string_view word) {
    for (const Entry& entry : commandTable()) {
        if (std::find(entry.words.begin(), entry.words.end(), word) != entry.words.end()) {
            return &entry.command;
        }
    }
    return nullptr;
}

}  // namespace dovrel::cli
