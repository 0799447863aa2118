#include "pelmkit/core/plist/PelmPlistLimits.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pelm {

namespace {

// --- Binary property lists ---------------------------------------------------------------------

constexpr std::string_view kBinaryMagic = "bplist00";
// Six unused bytes, the widths of an offset and of an object reference, then three 64-bit
// numbers: how many objects, which one is the top, where the offset table starts.
constexpr std::size_t kTrailerSize = 32;

constexpr unsigned char kTypeMask = 0xF0;
constexpr unsigned char kCountMask = 0x0F;
constexpr unsigned char kIntegerType = 0x10;
constexpr unsigned char kArrayType = 0xA0;
constexpr unsigned char kSetType = 0xC0;
constexpr unsigned char kDictionaryType = 0xD0;
// A count of 15 says the real count follows as an integer object.
constexpr unsigned char kCountFollows = 0x0F;

std::uint64_t bigEndianNumber(std::string_view bytes, std::size_t offset, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t index = 0; index < width; ++index) {
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + index]);
    }
    return value;
}

// Where an object's references to other objects lie: a container's elements (a dictionary's
// keys, then its values); none for anything else.
struct ObjectReferences {
    bool isContainer = false;
    std::size_t first = 0;
    std::uint64_t count = 0;
};

// How far a container unfolds: the containers on its deepest path (itself included) and the
// nodes of its whole tree.
struct Unfolding {
    std::size_t depth = 0;
    std::uint64_t nodes = 0;
};

class BinaryPlist {
  public:
    // Absent when the trailer does not describe an object table inside the data.
    static std::optional<BinaryPlist> open(std::string_view bytes) {
        if (bytes.size() < kBinaryMagic.size() + kTrailerSize) {
            return std::nullopt;
        }
        BinaryPlist plist(bytes);
        const std::size_t trailer = bytes.size() - kTrailerSize;
        plist.offsetWidth_ = static_cast<unsigned char>(bytes[trailer + 6]);
        plist.referenceWidth_ = static_cast<unsigned char>(bytes[trailer + 7]);
        plist.objectCount_ = bigEndianNumber(bytes, trailer + 8, 8);
        plist.topObject_ = bigEndianNumber(bytes, trailer + 16, 8);
        const std::uint64_t table = bigEndianNumber(bytes, trailer + 24, 8);
        const bool widthsFit = plist.offsetWidth_ >= 1 && plist.offsetWidth_ <= 8 &&
                               plist.referenceWidth_ >= 1 && plist.referenceWidth_ <= 8;
        if (!widthsFit || plist.objectCount_ == 0 || plist.topObject_ >= plist.objectCount_ ||
            table < kBinaryMagic.size() || table >= trailer ||
            plist.objectCount_ > (trailer - table) / plist.offsetWidth_) {
            return std::nullopt;
        }
        plist.table_ = static_cast<std::size_t>(table);
        return plist;
    }

    std::uint64_t topObject() const { return topObject_; }

    // Absent when the object or its references lie outside the objects' part of the data.
    std::optional<ObjectReferences> referencesOf(std::uint64_t object) const {
        const std::uint64_t offset = bigEndianNumber(
            bytes_, table_ + static_cast<std::size_t>(object) * offsetWidth_, offsetWidth_);
        if (offset < kBinaryMagic.size() || offset >= table_) {
            return std::nullopt;
        }
        std::size_t position = static_cast<std::size_t>(offset);
        const auto marker = static_cast<unsigned char>(bytes_[position++]);
        const unsigned char type = marker & kTypeMask;
        if (type != kArrayType && type != kSetType && type != kDictionaryType) {
            return ObjectReferences{};
        }
        std::uint64_t count = marker & kCountMask;
        if (count == kCountFollows) {
            if (position >= table_) {
                return std::nullopt;
            }
            const auto countMarker = static_cast<unsigned char>(bytes_[position++]);
            const std::size_t width = std::size_t{1} << (countMarker & kCountMask);
            if ((countMarker & kTypeMask) != kIntegerType || width > 8 ||
                width > table_ - position) {
                return std::nullopt;
            }
            count = bigEndianNumber(bytes_, position, width);
            position += width;
        }
        const std::uint64_t room = (table_ - position) / referenceWidth_;
        if (type == kDictionaryType) {
            if (count > room / 2) {
                return std::nullopt;
            }
            count *= 2;
        } else if (count > room) {
            return std::nullopt;
        }
        return ObjectReferences{true, position, count};
    }

    // Absent for a reference to an object that does not exist.
    std::optional<std::uint64_t> reference(const ObjectReferences& references,
                                           std::uint64_t index) const {
        const std::uint64_t object = bigEndianNumber(
            bytes_, references.first + static_cast<std::size_t>(index) * referenceWidth_,
            referenceWidth_);
        if (object >= objectCount_) {
            return std::nullopt;
        }
        return object;
    }

  private:
    explicit BinaryPlist(std::string_view bytes) : bytes_(bytes) {}

    std::string_view bytes_;
    std::size_t offsetWidth_ = 0;
    std::size_t referenceWidth_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t topObject_ = 0;
    std::size_t table_ = 0;
};

// A container being unfolded, with how far its children seen so far reach.
struct Frame {
    std::uint64_t object = 0;
    ObjectReferences references;
    std::uint64_t nextReference = 0;
    std::size_t deepestChild = 0;
    std::uint64_t nodes = 1;
};

// Depth-first over the containers with an explicit stack that never holds more than the nesting
// limit allows. Each container is unfolded once and remembered, so that a list referring to one
// object from many places costs no more than its size, and one met again on its own path (an
// object containing itself) ends the walk.
class BinaryPlistWalk {
  public:
    explicit BinaryPlistWalk(const BinaryPlist& plist) : plist_(plist) {}

    bool isWithinLimits() {
        const std::optional<ObjectReferences> top = plist_.referencesOf(plist_.topObject());
        if (!top) {
            return false;
        }
        if (!top->isContainer) {
            return true;
        }
        if (!enter(plist_.topObject(), *top)) {
            return false;
        }
        while (!path_.empty()) {
            if (!step()) {
                return false;
            }
        }
        return true;
    }

  private:
    bool enter(std::uint64_t object, const ObjectReferences& references) {
        // Every container entered is remembered; more of them than nodes allowed cannot fit.
        if (path_.size() >= kMaximumPlistNesting || unfolded_.size() >= kMaximumPlistNodes) {
            return false;
        }
        onPath_.insert(object);
        path_.push_back({object, references});
        return true;
    }

    bool addChild(Frame& parent, const Unfolding& child) {
        parent.deepestChild = std::max(parent.deepestChild, child.depth);
        parent.nodes += child.nodes;
        return path_.size() + child.depth <= kMaximumPlistNesting &&
               parent.nodes <= kMaximumPlistNodes;
    }

    bool step() {
        Frame& top = path_.back();
        if (top.nextReference == top.references.count) {
            const Unfolding unfolding{top.deepestChild + 1, top.nodes};
            onPath_.erase(top.object);
            unfolded_.emplace(top.object, unfolding);
            path_.pop_back();
            return path_.empty() || addChild(path_.back(), unfolding);
        }
        const std::optional<std::uint64_t> child =
            plist_.reference(top.references, top.nextReference++);
        if (!child || onPath_.contains(*child)) {
            return false;
        }
        if (const auto known = unfolded_.find(*child); known != unfolded_.end()) {
            return addChild(top, known->second);
        }
        const std::optional<ObjectReferences> references = plist_.referencesOf(*child);
        if (!references) {
            return false;
        }
        if (!references->isContainer) {
            return addChild(top, Unfolding{0, 1});
        }
        return enter(*child, *references);
    }

    const BinaryPlist& plist_;
    std::vector<Frame> path_;
    std::unordered_set<std::uint64_t> onPath_;
    std::unordered_map<std::uint64_t, Unfolding> unfolded_;
};

// --- XML property lists ------------------------------------------------------------------------

// Skips the tokens libplist skips the way it skips them: comments end at the first "-->",
// CDATA at the first "]]>", and in processing instructions, the DOCTYPE and tags a quoted text
// may hold any character.
class XmlPlistScan {
  public:
    explicit XmlPlistScan(std::string_view text) : text_(text) {}

    bool isWithinLimits() {
        std::size_t depth = 0;
        while ((position_ = text_.find('<', position_)) != std::string_view::npos) {
            if (startsWith("<!--")) {
                skipPast("-->");
            } else if (startsWith("<![CDATA[")) {
                skipPast("]]>");
            } else if (startsWith("<?")) {
                skipTagEndingWith("?>");
            } else if (startsWith("<!")) {
                skipDeclaration();
            } else if (startsWith("</")) {
                if (isContainer(tagName(2)) && depth > 0) {
                    --depth;
                }
                skipTagEndingWith(">");
            } else {
                const bool container = isContainer(tagName(1));
                if (!skipTagEndingWith(">")) {
                    break;
                }
                if (container && text_[position_ - 2] != '/' && ++depth > kMaximumPlistNesting) {
                    return false;
                }
            }
        }
        return true;
    }

  private:
    bool startsWith(std::string_view prefix) const {
        return text_.substr(position_, prefix.size()) == prefix;
    }

    static bool isContainer(std::string_view name) { return name == "array" || name == "dict"; }

    std::string_view tagName(std::size_t skip) const {
        const std::size_t start = position_ + skip;
        const std::size_t end = text_.find_first_of(" \t\r\n/>", start);
        return text_.substr(start, end == std::string_view::npos ? end : end - start);
    }

    void skipPast(std::string_view end) {
        const std::size_t found = text_.find(end, position_);
        position_ = found == std::string_view::npos ? text_.size() : found + end.size();
    }

    // Moves past `end`, jumping over quoted texts on the way; false when the text ends first.
    bool skipTagEndingWith(std::string_view end) {
        ++position_;
        while (position_ < text_.size()) {
            if (text_[position_] == '"') {
                skipQuotedText();
            } else if (startsWith(end)) {
                position_ += end.size();
                return true;
            } else {
                ++position_;
            }
        }
        return false;
    }

    void skipQuotedText() {
        const std::size_t closing = text_.find('"', position_ + 1);
        position_ = closing == std::string_view::npos ? text_.size() : closing + 1;
    }

    // "<!DOCTYPE ...>", whose bracketed internal part may hold ">" of its own declarations.
    void skipDeclaration() {
        ++position_;
        while (position_ < text_.size()) {
            const char character = text_[position_];
            if (character == '"') {
                skipQuotedText();
            } else if (character == '[') {
                skipPast("]");
            } else if (character == '>') {
                ++position_;
                return;
            } else {
                ++position_;
            }
        }
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

}  // namespace

bool isWithinPlistLimits(std::string_view bytes) {
    if (bytes.substr(0, kBinaryMagic.size()) == kBinaryMagic) {
        const std::optional<BinaryPlist> plist = BinaryPlist::open(bytes);
        return plist && BinaryPlistWalk(*plist).isWithinLimits();
    }
    return XmlPlistScan(bytes).isWithinLimits();
}

}  // namespace pelm
