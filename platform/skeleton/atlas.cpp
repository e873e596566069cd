/*
 * Turns atlas text into an Atlas line by line: a bare name opens a page or a region, and a key and
 * value line fills in the open region or, without one, the page. A region is finished when the
 * next name, a blank line or the end of the text closes it, and its texture coordinates are
 * computed then. Malformed input stops the parse and discards the atlas, while oddities that still
 * load are collected as problems. The last failure message is kept per thread.
 */
#include "platform/skeleton/atlas.h"

#include <charconv>
#include <string_view>

#include "platform/log.h"

namespace lumen {

namespace {

thread_local std::string t_lastError;

// Returns a view into the same text without copying, so the text must outlive it. A carriage
// return counts as blank, which lets files with CRLF line ends parse like others.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits "a, b, c" into at most `max` trimmed parts.
std::vector<std::string_view> splitValues(std::string_view s, std::size_t max)
{
    std::vector<std::string_view> parts;
    while (parts.size() < max) {
        std::size_t comma = s.find(',');
        parts.push_back(trim(s.substr(0, comma)));
        if (comma == std::string_view::npos)
            break;
        s.remove_prefix(comma + 1);
    }
    return parts;
}

// Accepts a sign and a fraction made of digits, which is dropped: "+12.0" and "12.7" both give 12.
// An empty, non-numeric or out-of-range whole part returns false. out may already be changed when
// a fraction such as "12.x" is rejected, so use it only after true.
bool parseInt(std::string_view s, int& out)
{
    // from_chars takes a minus sign but not a plus.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    // Some exporters write whole numbers with a fraction ("12.0").
    std::size_t dot = s.find('.');
    std::string_view whole = s.substr(0, dot);
    if (whole.empty())
        return false;
    auto [end, ec] = std::from_chars(whole.data(), whole.data() + whole.size(), out);
    if (ec != std::errc() || end != whole.data() + whole.size())
        return false;
    if (dot != std::string_view::npos) {
        for (char c : s.substr(dot + 1))
            if (c < '0' || c > '9')
                return false;
    }
    return true;
}

} // namespace

class AtlasParser {
public:
    AtlasParser(Atlas& atlas, const std::string& folder) : _atlas(atlas), _folder(folder) {}

    bool parse(const std::string& text);
    const std::string& error() const { return _error; }

private:
    // Returns false so callers can return it directly; for a region check the number is that of
    // the line which closed the region.
    bool fail(const std::string& what)
    {
        _error = "line " + std::to_string(_line) + ": " + what;
        return false;
    }
    bool readInts(std::string_view key, std::string_view value, int* out, std::size_t count);
    bool pageProperty(std::string_view key, std::string_view value);
    bool regionProperty(std::string_view key, std::string_view value);
    bool finishRegion();
    void finishPage();
    // The page just read: a size of 0 (or none) is a problem.
    void checkPageSize()
    {
        if (_page && (_page->width == 0 || _page->height == 0))
            problem(_pageLine, "page '" + _page->name + "' has size " + std::to_string(_page->width) + " x " +
                                   std::to_string(_page->height));
    }

    Atlas& _atlas;
    std::string _folder;
    std::string _error;
    int _line = 0;
    // Notes an oddity without stopping the parse, unlike fail.
    void problem(int line, std::string what) { _atlas._problems.push_back({line, std::move(what)}); }

    AtlasPage* _page = nullptr;
    AtlasRegion* _region = nullptr;
    // Whether the open region gave orig or offsets, so that a written 0 is not mistaken for a
    // missing size.
    bool _originalSet = false;
    int _pageLine = 0, _regionLine = 0;
};

bool AtlasParser::readInts(std::string_view key, std::string_view value, int* out, std::size_t count)
{
    // Asking for count + 1 parts exposes surplus values: "1, 2, 3" for a pair gives three parts
    // and fails instead of losing the 3.
    auto parts = splitValues(value, count + 1);
    if (parts.size() != count)
        return fail("'" + std::string(key) + "' needs " + std::to_string(count) + " numbers");
    for (std::size_t i = 0; i < count; ++i)
        if (!parseInt(parts[i], out[i]))
            return fail("bad number in '" + std::string(key) + "'");
    return true;
}

bool AtlasParser::pageProperty(std::string_view key, std::string_view value)
{
    if (key == "size") {
        int wh[2];
        if (!readInts(key, value, wh, 2))
            return false;
        if (wh[0] < 0 || wh[1] < 0)
            return fail("negative page size");
        _page->width = wh[0];
        _page->height = wh[1];
    } else if (key == "pma") {
        _page->premultipliedAlpha = value == "true";
    }
    // format, filter, repeat and scale do not change how regions map.
    return true;
}

bool AtlasParser::regionProperty(std::string_view key, std::string_view value)
{
    AtlasRegion& r = *_region;
    int v[4];
    if (key == "rotate") {
        if (value == "true")
            r.degrees = 90;
        else if (value == "false")
            r.degrees = 0;
        else if (parseInt(value, v[0]))
            r.degrees = ((v[0] % 360) + 360) % 360;
        else
            return fail("bad value in 'rotate'");
        // Whole turns and negative angles were folded into 0 to 359 above, so -90 is stored as 270
        // and 450 as 90 without a report. 45 is reported and stays until finishRegion makes it 0.
        if (r.degrees != 0 && r.degrees != 90 && r.degrees != 180 && r.degrees != 270)
            problem(_line, "region '" + r.name + "': rotate " + std::string(value) +
                               " is neither a boolean nor 0, 90, 180 or 270");
    } else if (key == "xy") {
        if (!readInts(key, value, v, 2))
            return false;
        r.x = v[0];
        r.y = v[1];
    } else if (key == "size") {
        if (!readInts(key, value, v, 2))
            return false;
        r.width = v[0];
        r.height = v[1];
    } else if (key == "bounds") {
        if (!readInts(key, value, v, 4))
            return false;
        r.x = v[0];
        r.y = v[1];
        r.width = v[2];
        r.height = v[3];
    } else if (key == "orig") {
        if (!readInts(key, value, v, 2))
            return false;
        r.originalWidth = v[0];
        r.originalHeight = v[1];
        _originalSet = true;
    } else if (key == "offset") {
        if (!readInts(key, value, v, 2))
            return false;
        r.offsetX = v[0];
        r.offsetY = v[1];
    } else if (key == "offsets") {
        if (!readInts(key, value, v, 4))
            return false;
        r.offsetX = v[0];
        r.offsetY = v[1];
        r.originalWidth = v[2];
        r.originalHeight = v[3];
        _originalSet = true;
    } else if (key == "index") {
        if (!parseInt(value, v[0]))
            return fail("bad number in 'index'");
        r.index = v[0];
    }
    // split, pad and unknown keys carry nothing the runtime uses.
    return true;
}

// Checks and completes the open region, and does nothing when none is open. It runs late because
// rotate, size and orig may come in any order, but the page's size has to be known by now.
bool AtlasParser::finishRegion()
{
    if (!_region)
        return true;
    AtlasRegion& r = *_region;
    // Cleared before the checks, so a blank line followed by the end of the text does not finish
    // the region twice.
    _region = nullptr;
    if (r.width < 0 || r.height < 0 || r.originalWidth < 0 || r.originalHeight < 0)
        return fail("region '" + r.name + "' has a negative size");
    if (r.degrees != 0 && r.degrees != 90 && r.degrees != 270 && r.degrees != 180)
        r.degrees = 0;
    if (!_originalSet) {
        r.originalWidth = r.width;
        r.originalHeight = r.height;
    }
    // Width and height are stored unrotated, so a quarter turn swaps them on the page: a 30 x 20
    // region at x 10, y 0 on a 100 x 50 page covers 20 x 30 there, giving u 0.1 to 0.3 and v 0 to
    // 0.6.
    bool sideways = r.degrees == 90 || r.degrees == 270;
    float onPageW = float(sideways ? r.height : r.width);
    float onPageH = float(sideways ? r.width : r.height);
    const AtlasPage& page = *r.page;
    if (page.width > 0 && page.height > 0 &&
        (r.x < 0 || r.y < 0 || float(r.x) + onPageW > float(page.width) || float(r.y) + onPageH > float(page.height)))
        problem(_regionLine, "region '" + r.name + "' lies outside its page '" + page.name + "' (" +
                                 std::to_string(page.width) + " x " + std::to_string(page.height) + ")");
    if (page.width > 0 && page.height > 0) {
        r.u = float(r.x) / float(page.width);
        r.v = float(r.y) / float(page.height);
        r.u2 = (float(r.x) + onPageW) / float(page.width);
        r.v2 = (float(r.y) + onPageH) / float(page.height);
    } else {
        // Without a page size there is nothing to divide by, so the region maps to the whole page.
        r.u = r.v = 0;
        r.u2 = r.v2 = 1;
    }
    return true;
}

bool AtlasParser::parse(const std::string& text)
{
    bool pageExpected = true;
    std::size_t pos = 0;
    // The <= lets the text after the last newline through even when it is empty; pos then moves
    // past size() and ends the loop.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view raw(text.data() + pos, (nl == std::string::npos ? text.size() : nl) - pos);
        pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
        ++_line;
        std::string_view line = trim(raw);
        if (line.empty()) {
            if (!finishRegion())
                return false;
            // After the first page, only a blank line makes the next bare name a page; otherwise
            // it is a region of the current one.
            pageExpected = true;
            continue;
        }
        if (line.find('\0') != std::string_view::npos)
            return fail("binary data");
        // The first colon divides key from value, so a name containing one is read as a property.
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            if (!finishRegion())
                return false;
            if (pageExpected) {
                // Runs before _pageLine and _page move on, because it reports on the previous
                // page.
                checkPageSize();
                _pageLine = _line;
                auto page = std::make_unique<AtlasPage>();
                page->name = std::string(line);
                page->imagePath = _folder + page->name;
                // The raw pointer stays good as _pages grows, since the vector moves unique_ptrs
                // and not the pages.
                _page = page.get();
                _atlas._pages.push_back(std::move(page));
                pageExpected = false;
            } else {
                auto region = std::make_unique<AtlasRegion>();
                region->name = std::string(line);
                region->page = _page;
                _region = region.get();
                _regionLine = _line;
                _originalSet = false;
                _atlas._regions.push_back(std::move(region));
            }
            continue;
        }
        std::string_view key = trim(line.substr(0, colon));
        std::string_view value = trim(line.substr(colon + 1));
        if (!_page)
            return fail("'" + std::string(key) + "' before any page");
        // After a blank line _region is null, so a property there goes to the previous page.
        bool ok = _region ? regionProperty(key, value) : pageProperty(key, value);
        if (!ok)
            return false;
    }
    if (!finishRegion())
        return false;
    checkPageSize();
    if (_atlas._pages.empty())
        return fail("no pages");
    return true;
}

Atlas* Atlas::createFromText(const std::string& text, const std::string& name, const std::string& folder)
{
    auto* atlas = new Atlas();
    atlas->_name = name;
    AtlasParser parser(*atlas, folder);
    if (!parser.parse(text)) {
        reportError("Atlas '" + name + "': " + parser.error());
        // Deleted directly, since it has not been given to autorelease yet.
        delete atlas;
        return nullptr;
    }
    t_lastError.clear();
    atlas->autorelease();
    return atlas;
}

void Atlas::reportError(const std::string& message)
{
    t_lastError = message;
    log("%s", message.c_str());
}

const std::string& Atlas::lastError()
{
    return t_lastError;
}

const AtlasRegion* Atlas::findRegion(const std::string& regionName) const
{
    for (const auto& r : _regions)
        if (r->name == regionName)
            return r.get();
    return nullptr;
}

} // namespace lumen
