#include "dovrel/app/pages/PageSymbol.h"

#include "pelmkit/ui/design/PelmSymbolTable.h"

namespace dovrel {

std::string pageSymbolName(std::string_view storedName, std::string_view fallback) {
    if (pelm::PelmSymbolTable::codePoint(storedName)) {
        return std::string(storedName);
    }
    return std::string(fallback);
}

}  // namespace dovrel
