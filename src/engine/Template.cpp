#include "Template.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <typeindex>

#include "App.h"
#include "Audio.h"
#include "Camera.h"
#include "GameObject.h"
#include "Joystick.h"
#include "PropertyReader.h"
#include "Resources.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/LayoutGroup.h"
#include "ui/ScrollRect.h"
#include "ui/Text.h"

namespace engine::templates {

using nlohmann::json;

namespace {
// A static inside the function is constructed on first use, so a registration made during static
// initialisation finds the map ready. std::less<> allows lookups by string_view without making a
// string.
std::map<std::string, ComponentFactory, std::less<>>& Registry() {
    static std::map<std::string, ComponentFactory, std::less<>> registry;
    return registry;
}

// Per component type, the keys its factory takes straight from the JSON. ApplyOwnKeys notes them
// as read, so they are not refused as unknown.
std::map<std::string, std::set<std::string, std::less<>>, std::less<>>& HandReadProperties() {
    static std::map<std::string, std::set<std::string, std::less<>>, std::less<>> keys;
    return keys;
}

// The registered type that made each kind of component, learnt as factories make them.
std::map<std::type_index, std::string>& MadeBy() {
    // Filled by ApplyOwnKeys and read by HasKind and CheckDeclaredElements. A class has one entry:
    // when two registered types make the same class, the one that made it last is kept.
    static std::map<std::type_index, std::string> made;
    return made;
}

std::string TemplateFile(std::string_view name) {
    return "templates/" + std::string(name) + ".json";
}

// The closest of `known` to a misspelt key, when it is a slip of one or two letters.
std::string Suggestion(const std::string& key, const std::set<std::string, std::less<>>& known) {
    // Edit distance with a single row: after round i, row[j] is the number of inserted, dropped or
    // changed letters between the first i letters of `a` and the first j of `b`. `diagonal` saves
    // the value up and to the left before it is overwritten. "colr" against "color" gives 1.
    auto distance = [](const std::string& a, const std::string& b) {
        std::vector<size_t> row(b.size() + 1);
        for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (size_t i = 1; i <= a.size(); ++i) {
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= b.size(); ++j) {
                size_t above = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    };
    std::string best;
    // Starting at 3 lets distances of 1 and 2 through. The test against the size of `k` keeps out
    // short keys that share nothing: "ab" is 2 away from "xy", which is the whole word. On a tie
    // the first in alphabetical order stays.
    size_t bestDistance = 3;
    for (const std::string& k : known)
        if (size_t d = distance(key, k); d < bestDistance && d < k.size()) best = k, bestDistance = d;
    return best.empty() ? std::string() : " (did you mean \"" + best + "\"?)";
}

bool UnknownKey(const std::string& where, const std::string& key,
                const std::set<std::string, std::less<>>& known, std::string& error) {
    // The result is false in every case, so a caller can write the message and fail in one return.
    error = where + ": unknown key \"" + key + "\"" + Suggestion(key, known);
    return false;
}

// Reads one block of keys (an engine part, a rect) with `read`, then refuses keys it did not look up.
template <class Read>
bool ReadBlock(const json& block, const std::string& where, std::string& error, Read read) {
    if (!block.is_object()) {
        error = where + ": must be an object";
        return false;
    }
    // Opened before the reader runs, so that its lookups are on record when Unread is asked. The
    // reader thereby defines which keys a block may have, and the same record feeds the spelling
    // suggestion; there is no second list to keep in step.
    KeyUse use(block);
    if (!read(block)) return false;
    std::vector<std::string> unread = use.Unread();
    // One unread key is reported at a time, the first. When the reader itself failed, its own
    // message stands and this point is not reached.
    return unread.empty() || UnknownKey(where, unread.front(), use.read(), error);
}

// Sets both anchors and the pivot from a named preset; y grows upwards, so "top" has y 1. The
// position is not touched. An unknown name returns false and leaves `r` as it was.
bool ApplyAnchorPreset(const std::string& preset, RectTransform& r) {
    struct P {
        const char* name;
        Vec2 min, max, pivot;
    };
    static const P kPresets[] = {
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}},
        {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},
        {"bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
        {"left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
        {"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
        {"topLeft", {0, 1}, {0, 1}, {0, 1}},
        {"topRight", {1, 1}, {1, 1}, {1, 1}},
        {"bottomLeft", {0, 0}, {0, 0}, {0, 0}},
        {"bottomRight", {1, 0}, {1, 0}, {1, 0}},
        {"stretchTop", {0, 1}, {1, 1}, {0.5f, 1}},
        {"stretchBottom", {0, 0}, {1, 0}, {0.5f, 0}},
        {"stretchLeft", {0, 0}, {0, 1}, {0, 0.5f}},
        {"stretchRight", {1, 0}, {1, 1}, {1, 0.5f}},
        {"stretchMiddle", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}},
        {"stretchCenter", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}},
    };
    for (auto& p : kPresets)
        if (preset == p.name) {
            r.anchorMin = p.min;
            r.anchorMax = p.max;
            r.pivot = p.pivot;
            // The full stretch alone resets the size. The partial ones, such as "stretchTop", keep
            // the size that was there, as a rect still needs one along the side that is not
            // stretched.
            if (preset == "stretch") r.sizeDelta = {0, 0};
            return true;
        }
    return false;
}

bool ReadRect(const json& j, RectTransform& r, const std::string& where, std::string& error) {
    // A text in place of the object is short for a preset alone: "stretch" does the same as an
    // object whose "anchor" is "stretch".
    if (j.is_string()) {
        if (ApplyAnchorPreset(j.get<std::string>(), r)) return true;
        error = where + ": unknown rect preset \"" + j.get<std::string>() + "\"";
        return false;
    }
    if (!j.is_object()) {
        error = where + ": must be an object or a preset name";
        return false;
    }
    return ReadBlock(j, where, error, [&](const json& b) {
        PropertyReader rd{b, where, error};
        std::string preset;
        // The preset goes first, so the keys read after it win. With "anchor" set to "top" and a
        // "pivot" of 0.5, 0.5 the anchors come from the preset, 0.5, 1, and the pivot from the
        // description.
        if (!rd.String("anchor", preset)) return false;
        if (!preset.empty() && !ApplyAnchorPreset(preset, r)) {
            error = where + ": unknown anchor preset \"" + preset + "\"";
            return false;
        }
        return rd.Vec("anchorMin", r.anchorMin) && rd.Vec("anchorMax", r.anchorMax) &&
               rd.Vec("pivot", r.pivot) && rd.Vec("pos", r.anchoredPosition) && rd.Vec("size", r.sizeDelta);
    });
}

// Reuses a component the object already has. This lets an element that includes a template adjust
// the template's image or text with a block of its own instead of gaining a second one.
template <class T>
T& Ensure(GameObject& o) {
    if (T* t = o.GetComponent<T>()) return *t;
    return o.AddComponent<T>();
}

bool ReadImage(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& img = Ensure<Image>(o);
    PropertyReader rd{j, where, error};
    std::string type = "simple";
    // -1 stands for "not given", so that 0 can be asked for. A given "alpha" is laid over the
    // alpha that came with "color", whatever the order of the keys in the file.
    float alpha = -1.0f;
    if (!rd.SpriteRef("sprite", img.sprite) || !rd.Colour("color", img.color) || !rd.String("type", type) ||
        !rd.Float("fill", img.fillAmount) || !rd.Bool("raycast", img.raycastTarget) ||
        !rd.Bool("preserveAspect", img.preserveAspect) || !rd.Float("alpha", alpha))
        return false;
    if (alpha >= 0.0f) img.color.a = alpha;
    if (type == "simple")
        img.type = Image::Type::Simple;
    else if (type == "sliced")
        img.type = Image::Type::Sliced;
    else if (type == "filled")
        img.type = Image::Type::Filled;
    else
        return rd.Fail("type", "must be \"simple\", \"sliced\" or \"filled\"");
    // Without a written "type", a sprite with a border on at least one side is drawn sliced: a
    // border of 8, 0, 0, 0 is enough. Writing "simple" keeps such a sprite whole.
    if (!j.contains("type") && img.sprite && img.sprite->sliced()) img.type = Image::Type::Sliced;
    return true;
}

bool ReadText(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& t = Ensure<Text>(o);
    PropertyReader rd{j, where, error};
    std::string align = "center", valign = "middle";
    float alpha = -1.0f;
    if (!rd.String("text", t.text) || !rd.Int("size", t.fontSize) || !rd.Colour("color", t.color) ||
        !rd.Bool("bold", t.bold) || !rd.String("align", align) || !rd.String("valign", valign) ||
        !rd.Bool("wrap", t.wrap) || !rd.Bool("shadow", t.shadow) || !rd.Bool("raycast", t.raycastTarget) ||
        !rd.Float("alpha", alpha))
        return false;
    int maxChars = static_cast<int>(t.maxChars);
    if (!rd.Int("maxChars", maxChars)) return false;
    if (maxChars < 1 || static_cast<std::size_t>(maxChars) > Text::kMaxDrawnChars)
        return rd.Fail("maxChars", "must be 1 to 2000");
    t.maxChars = static_cast<std::size_t>(maxChars);
    if (alpha >= 0.0f) t.color.a = alpha;
    if (align == "left")
        t.align = Text::Align::Left;
    else if (align == "center")
        t.align = Text::Align::Center;
    else if (align == "right")
        t.align = Text::Align::Right;
    else
        return rd.Fail("align", "must be \"left\", \"center\" or \"right\"");
    if (valign == "top")
        t.valign = Text::VAlign::Top;
    else if (valign == "middle")
        t.valign = Text::VAlign::Middle;
    else if (valign == "bottom")
        t.valign = Text::VAlign::Bottom;
    else
        return rd.Fail("valign", "must be \"top\", \"middle\" or \"bottom\"");
    return true;
}

bool ReadInput(GameObject& o, const json& j, const std::string& where, std::string& error) {
    PropertyReader rd{j, where, error};
    std::string type = "standard", placeholder, text;
    int size = 40;
    Color color{0.13f, 0.15f, 0.2f, 1.0f};
    if (!rd.String("contentType", type) || !rd.String("placeholder", placeholder) ||
        !rd.String("text", text) || !rd.Int("size", size) || !rd.Colour("color", color))
        return false;
    // The shown text and the hint are children; made here when the template leaves them out.
    auto makeLabel = [&](const char* name, const std::string& s, Color c) {
        GameObject& l = o.CreateChild(name);
        ApplyAnchorPreset("stretch", l.rect);
        // Has to follow the preset, which sets the size of a full stretch to 0, 0.
        l.rect.sizeDelta = {-40, 0};
        auto& t = l.AddComponent<Text>();
        t.text = s;
        t.fontSize = size;
        t.color = c;
        t.align = Text::Align::Left;
        t.wrap = false;
    };
    // "placeholder", "size" and "color" reach the labels made here; a label that is already there,
    // for instance from an included template, keeps its own look. The hint takes the text colour
    // at an alpha of 0.45.
    if (!o.Find("Placeholder")) makeLabel("Placeholder", placeholder, {color.r, color.g, color.b, 0.45f});
    // Made empty: the starting text goes through SetText below, not straight into the label.
    if (!o.Find("Text")) makeLabel("Text", "", color);
    auto& f = Ensure<InputField>(o);
    if (!rd.Int("limit", f.characterLimit)) return false;
    if (type == "standard")
        f.contentType = InputField::ContentType::Standard;
    else if (type == "email")
        f.contentType = InputField::ContentType::Email;
    else if (type == "password")
        f.contentType = InputField::ContentType::Password;
    else
        return rd.Fail("contentType", "must be \"standard\", \"email\" or \"password\"");
    // Gives the object a Graphic with alpha 0 when it has none, so the field has an area without
    // showing one. A graphic from an "image" or "text" block is already there by now, because
    // those parts come earlier in kEngineParts, and it is kept.
    if (!o.GetComponent<Graphic>()) o.AddComponent<Image>().color = {1, 1, 1, 0};
    // Comes last, so SetText meets a field whose content type and limit are already set. An empty
    // or absent "text" makes no call and leaves what an included template put there.
    if (!text.empty()) f.SetText(text);
    return true;
}

bool ReadLayout(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& l = Ensure<LayoutGroup>(o);
    PropertyReader rd{j, where, error};
    std::string kind = "vertical";
    // Starts from the group's present padding, so writing it back below changes nothing when
    // "padding" is left out.
    Vec2 pad{l.padLeft, l.padTop};
    if (!rd.String("kind", kind) || !rd.Float("spacing", l.spacing) || !rd.Vec("padding", pad) ||
        !rd.Vec("cell", l.cellSize) || !rd.Int("columns", l.columns) ||
        !rd.Bool("centerCross", l.centerCross))
        return false;
    l.padLeft = pad.x;
    l.padTop = pad.y;
    if (kind == "vertical")
        l.kind = LayoutGroup::Kind::Vertical;
    else if (kind == "horizontal")
        l.kind = LayoutGroup::Kind::Horizontal;
    else if (kind == "grid")
        l.kind = LayoutGroup::Kind::Grid;
    else
        return rd.Fail("kind", "must be \"vertical\", \"horizontal\" or \"grid\"");
    return true;
}

bool ReadButton(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& b = Ensure<Button>(o);
    PropertyReader rd{j, where, error};
    if (!rd.Bool("interactable", b.interactable)) return false;
    if (!o.GetComponent<Graphic>()) o.AddComponent<Image>().color = {1, 1, 1, 0};
    return true;
}

bool ReadScroll(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& s = Ensure<ScrollRect>(o);
    PropertyReader rd{j, where, error};
    if (!rd.Bool("horizontal", s.horizontal) || !rd.Bool("vertical", s.vertical)) return false;
    if (!o.GetComponent<Graphic>()) o.AddComponent<Image>().color = {1, 1, 1, 0};
    return true;
}

bool ReadScrollbar(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& s = Ensure<Scrollbar>(o);
    PropertyReader rd{j, where, error};
    return rd.Float("value", s.value) && rd.Float("size", s.size);
}

bool ReadCanvas(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& c = Ensure<Canvas>(o);
    PropertyReader rd{j, where, error};
    return rd.Int("sortingOrder", c.sortingOrder);
}

bool ReadCamera(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& c = Ensure<Camera>(o);
    PropertyReader rd{j, where, error};
    return rd.Float("size", c.orthographicSize) && rd.Colour("background", c.background);
}

bool ReadSprite(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& s = Ensure<SpriteRenderer>(o);
    PropertyReader rd{j, where, error};
    return rd.SpriteRef("sprite", s.sprite) && rd.Vec("size", s.size) && rd.Colour("color", s.color) &&
           rd.Int("order", s.sortingOrder);
}

bool ReadAudio(GameObject& o, const json& j, const std::string& where, std::string& error) {
    // Adds a source each time, unlike the parts that use Ensure. An "audio" block beside an
    // "include" therefore gives the object a further source and leaves the template's one as it
    // is.
    auto& a = o.AddComponent<AudioSource>();
    PropertyReader rd{j, where, error};
    return rd.ClipRef("clip", a.clip) && rd.Bool("loop", a.loop) && rd.Bool("playOnAwake", a.playOnAwake) &&
           rd.Float("volume", a.volume);
}

bool ReadJoystick(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& js = Ensure<Joystick>(o);
    PropertyReader rd{j, where, error};
    return rd.Float("radius", js.radius);
}

// The engine's own component types, addressed by key in an object description, in the order they are
// added to the object.
struct EnginePart {
    const char* key;
    bool (*read)(GameObject& o, const json& block, const std::string& where, std::string& error);
    bool (*has)(const GameObject& o);
};
// A plain function per type, so the table below can hold its address. HasKind uses it to answer
// for parts that were read from keys and so have no entry in MadeBy.
template <class T>
bool HasPart(const GameObject& o) {
    return o.GetComponent<T>() != nullptr;
}
// The order matters. "image" and "text" stand before "button", "input" and "scroll", which add a
// transparent Image to an object without a Graphic. The other way round, an "image" block without
// "color" would take over that transparent image and stay invisible.
const EnginePart kEngineParts[] = {
    {"image", ReadImage, HasPart<Image>},         {"text", ReadText, HasPart<Text>},
    {"button", ReadButton, HasPart<Button>},      {"input", ReadInput, HasPart<InputField>},
    {"scroll", ReadScroll, HasPart<ScrollRect>},  {"scrollbar", ReadScrollbar, HasPart<Scrollbar>},
    {"layout", ReadLayout, HasPart<LayoutGroup>}, {"canvas", ReadCanvas, HasPart<Canvas>},
    {"camera", ReadCamera, HasPart<Camera>},      {"sprite", ReadSprite, HasPart<SpriteRenderer>},
    {"audio", ReadAudio, HasPart<AudioSource>},   {"joystick", ReadJoystick, HasPart<Joystick>},
};

bool ReadPart(const EnginePart& part, GameObject& o, const json& block, const std::string& where,
              std::string& error) {
    return ReadBlock(block, where, error, [&](const json& b) { return part.read(o, b, where, error); });
}

// The keys of an element besides its engine parts; "values" only at a template's root and "overrides"
// only beside an "include".
const std::set<std::string, std::less<>>& ElementKeys() {
    // Built once, on the first call. The part keys are taken from kEngineParts, so a new entry
    // there is accepted in elements without a change here.
    static const std::set<std::string, std::less<>> keys = [] {
        std::set<std::string, std::less<>> k = {"name",     "active",    "rect",       "position",
                                                "rotation", "scale",     "components", "children",
                                                "include",  "overrides", "values"};
        for (const EnginePart& p : kEngineParts) k.insert(p.key);
        return k;
    }();
    return keys;
}

bool CheckElementKeys(const json& d, const std::string& where, bool root, std::string& error) {
    for (auto it = d.begin(); it != d.end(); ++it) {
        const std::string& key = it.key();
        bool known = ElementKeys().count(key) > 0;
        // `root` is true for the root of an included template as well. An empty "values" object
        // does reach this check, since PutValues returns a description without values unchanged; a
        // filled one has been erased by then.
        if (key == "values" && !root) {
            error = where + ": \"values\" belongs at the root of a template";
            return false;
        }
        if (key == "overrides" && !d.contains("include")) {
            error = where + ": \"overrides\" belongs beside an \"include\"";
            return false;
        }
        if (!known) return UnknownKey(where, key, ElementKeys(), error);
    }
    return true;
}

// Named values: "$name" (a letter or "_" first, then letters, digits, "_") stands for a value.
bool IsReference(const json& v, std::string& name) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    // The whole text must be the reference: "$gold_2" names gold_2, while "$5", "$" and "$a b"
    // stay ordinary texts. The casts are needed because the character functions are undefined for
    // negative values, which bytes outside ASCII can be.
    if (s.size() < 2 || s[0] != '$' || std::isdigit(static_cast<unsigned char>(s[1]))) return false;
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(s[i])) && s[i] != '_') return false;
    name = s.substr(1);
    return true;
}

// Used in messages and also compared by MergeValues, so these words decide what counts as the same
// kind. Whole and fractional numbers are one kind; null matches null alone.
const char* KindName(const json& v) {
    if (v.is_string()) return "a text";
    if (v.is_number()) return "a number";
    if (v.is_boolean()) return "true or false";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "null";
}

// Calls `visit(v, name, where)` for every "$name" below `v`, stopping at the first false; `where` names
// the element being walked.
template <class J, class Visit>
bool ForEachReference(J& v, const std::string& where, Visit& visit) {
    std::string name;
    // `visit` may overwrite `v`. The walk returns right after, so what was put in is not searched
    // again: a value whose text looks like "$other" stays that text, and values cannot expand into
    // each other without end.
    if (IsReference(v, name)) return visit(v, name, where);
    if (v.is_array()) {
        for (auto& item : v)
            if (!ForEachReference(item, where, visit)) return false;
        return true;
    }
    if (!v.is_object()) return true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        // Just the elements of a "children" array lengthen the path. A "children" that is no array
        // is walked like any other value here, and ApplyOwnKeys refuses it later.
        if (it.key() != "children" || !it.value().is_array()) {
            if (!ForEachReference(it.value(), where, visit)) return false;
            continue;
        }
        for (auto& child : it.value()) {
            std::string childName = "GameObject";
            // Picks the name as BuildAt does: the fixed default, then the include, then "name".
            // The contains tests are required, since J may be const and [] on a const object must
            // not be given an absent key. The name is read before the child is walked, so one
            // written as "$title" appears like that in messages.
            if (child.is_object() && child.contains("include") && child["include"].is_string())
                childName = child["include"].template get<std::string>();
            if (child.is_object() && child.contains("name") && child["name"].is_string())
                childName = child["name"].template get<std::string>();
            if (!ForEachReference(child, where + "/" + childName, visit)) return false;
        }
    }
    return true;
}

// State of one Build: the templates being included (innermost last) and whether the error already
// names the file it comes from.
struct Context {
    std::string& error;
    std::vector<std::string> including;
    bool errorNamesFile = false;
};

std::unique_ptr<GameObject> BuildAt(const json& d, const std::string& parentPath, bool root, int depth,
                                    Context& cx);

// The named values of a file's root: the defaults of its "values" with `overrides` (when given) laid over,
// each of the kind of its default. `owner` names the file's template for messages.
bool MergeValues(const json& description, const json* overrides, const std::string& where,
                 const std::string& owner, json& values, std::string& error) {
    // The result is a fresh copy of the defaults, so overriding never changes the stored template.
    // The caller's previous content is dropped even when the merge then fails.
    values = json::object();
    if (description.contains("values")) {
        values = description["values"];
        if (!values.is_object()) {
            error = where + ": \"values\" must be an object of named values";
            return false;
        }
    }
    if (!overrides) return true;
    if (!overrides->is_object()) {
        error = where + ": \"overrides\" must be an object of named values";
        return false;
    }
    for (auto it = overrides->begin(); it != overrides->end(); ++it) {
        // An override can replace a value but not add one, which catches a misspelt name at the
        // place where it is written.
        if (!values.contains(it.key())) {
            error = where + ": overrides \"" + it.key() + "\", which " + owner + " has no value of";
            return false;
        }
        const json& def = values[it.key()];
        // A default of 3 accepts 2.5 but refuses the text "3". The text_view on one side makes
        // this a comparison of the words and not of two pointers.
        if (std::string_view(KindName(def)) != KindName(it.value())) {
            error = where + ": override \"" + it.key() + "\" must be " + KindName(def) + ", as in " + owner;
            return false;
        }
        values[it.key()] = it.value();
    }
    return true;
}

// A file's root description with `values` put in for its "$name" texts: `description` itself when it has
// no values, else a copy kept in `storage`. nullptr with `error` when a text names no value.
const json* PutValues(const json& description, const json& values, const std::string& where,
                      const std::string& owner, json& storage, std::string& error) {
    auto unknown = [&](const std::string& name, const std::string& at) {
        error = at + ": \"$" + name + "\" is not a value of " + owner;
        return false;
    };
    // Nothing to put in, so no copy is made. The walk still has to run: with no values, a "$name"
    // text is a mistake, and it would otherwise end up as a literal name or label.
    if (values.empty()) {
        auto refuse = [&](const json&, const std::string& name, const std::string& at) {
            return unknown(name, at);
        };
        return ForEachReference(description, where, refuse) ? &description : nullptr;
    }
    // The caller owns `storage` and must keep it as long as it uses the returned pointer. "values"
    // is erased before the walk, so that "$name" texts inside the definitions are not visited as
    // if they were part of an element.
    storage = description;
    storage.erase("values");
    auto put = [&](json& v, const std::string& name, const std::string& at) {
        if (!values.contains(name)) return unknown(name, at);
        // Copies the value, which may be a whole array or object. An inner include's "overrides"
        // are part of the walk, and that is how a value of this file is handed on to the template
        // it includes.
        v = values[name];
        return true;
    };
    return ForEachReference(storage, where, put) ? &storage : nullptr;
}

bool ApplyOwnKeys(GameObject& o, const json& d, const std::string& where, int depth, Context& cx) {
    std::string& error = cx.error;
    PropertyReader rd{d, where, error};
    bool active = o.activeSelf();  // an include's own keys are laid over its template's
    float rotation = o.localRotation;
    Vec2 position = o.localPosition, scale = o.localScale;
    // The four are read before the first is set, so a bad one leaves the object's state as it was.
    if (!rd.Bool("active", active) || !rd.Float("rotation", rotation) || !rd.Vec("position", position) ||
        !rd.Vec("scale", scale))
        return false;
    o.SetActive(active);
    o.localRotation = rotation;
    o.localPosition = position;
    o.localScale = scale;
    if (d.contains("rect") && !ReadRect(d["rect"], o.rect, where + "/rect", error)) return false;
    // Walks the table and not the description, so parts are added in table order however the file
    // orders its keys.
    for (const EnginePart& part : kEngineParts)
        if (d.contains(part.key) && !ReadPart(part, o, d[part.key], where + "/" + part.key, error))
            return false;
    if (d.contains("children")) {
        if (!d["children"].is_array()) return rd.Fail("children", "must be an array");
        for (const json& c : d["children"]) {
            // Built with the same context, so the chain of open includes also covers templates
            // included by children. New children are appended after those an included template has
            // already given the object.
            auto child = BuildAt(c, where, /*root=*/false, depth + 1, cx);
            if (!child) return false;
            o.AddChild(std::move(child));
        }
    }
    if (d.contains("components")) {
        if (!d["components"].is_array()) return rd.Fail("components", "must be an array");
        // Custom components come after the engine parts and the children, so a factory finds both
        // in place when it runs.
        for (const json& c : d["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                return rd.Fail("components", "entries must be objects with a \"type\" text");
            std::string type = c["type"].get<std::string>();
            auto it = Registry().find(type);
            if (it == Registry().end()) {
                error = where + ": unknown component type \"" + type + "\"";
                return false;
            }
            KeyUse use(c);
            // "type" is read here and not by the factory, so it is noted by hand. The declared
            // keys below are noted for the same reason: the factory takes them without the record
            // seeing it.
            KeyUse::Note(c, "type");
            auto declared = HandReadProperties().find(type);
            if (declared != HandReadProperties().end())
                for (const std::string& k : declared->second) KeyUse::Note(c, k);
            Component* made = it->second(o, c, error);
            if (!made) {
                // A factory reports failure with nullptr and may leave `error` empty. This test
                // can tell the two cases apart because BuildRoot clears the text before a build
                // starts.
                if (error.empty())
                    error = where + ": component \"" + type + "\" has bad properties";
                else
                    error = where + ": " + error;
                return false;
            }
            // typeid is asked about the object and not the pointer, which gives the actual class.
            // This line is the one place where the map learns a kind, so a type that was never
            // built is unknown to it.
            MadeBy()[std::type_index(typeid(*made))] = type;
            // Asked after the factory has run, since it is the factory that looks the properties
            // up.
            std::vector<std::string> unread = use.Unread();
            if (!unread.empty())
                return UnknownKey(where + ": component \"" + type + "\"", unread.front(), use.read(), error);
        }
    }
    return true;
}

// Lays description `d` onto `o`: the template it includes first, then its own keys.
bool Apply(GameObject& o, const json& d, const std::string& where, bool root, int depth, Context& cx) {
    std::string& error = cx.error;
    // Goes before the include, so a misspelt key is reported without building the template first.
    if (!CheckElementKeys(d, where, root, error)) return false;
    if (d.contains("include")) {
        if (!d["include"].is_string()) {
            error = where + ": \"include\" must be a template name";
            return false;
        }
        std::string inc = d["include"].get<std::string>();
        const json* base = App::Exists() ? App::Get().resources().GetTemplate(inc) : nullptr;
        if (!base) {
            error = where + ": includes an unknown template \"" + inc + "\"";
            return false;
        }
        // `including` holds the templates being laid at this moment, not those already finished.
        // Two children may include the same template; a template that comes back to itself is
        // refused. With a including b and b including a, the message ends in (a -> b -> a).
        if (std::find(cx.including.begin(), cx.including.end(), inc) != cx.including.end()) {
            std::string loop;
            for (auto it = std::find(cx.including.begin(), cx.including.end(), inc); it != cx.including.end();
                 ++it)
                loop += *it + " -> ";
            error = where + ": includes \"" + inc + "\" inside itself (" + loop + inc + ")";
            return false;
        }
        const std::string owner = "template \"" + inc + "\"";
        // Overrides are checked where they are written; everything else belongs to the included file.
        json values, storage;
        if (!MergeValues(*base, d.contains("overrides") ? &d["overrides"] : nullptr, where, owner, values,
                         error))
            return false;
        cx.including.push_back(inc);
        // `resolved` points to the stored template or to `storage`; both last until the Apply call
        // returns.
        const json* resolved = PutValues(*base, values, where, owner, storage, error);
        // The template is laid onto the same object and adds no level to the tree. Its root's own
        // "name" has no effect, because BuildAt has already named the object after the including
        // element or, failing that, after the template.
        bool ok = resolved && Apply(o, *resolved, where, /*root=*/true, depth + 1, cx);
        cx.including.pop_back();
        if (!ok) {
            // Just the innermost failing template puts its file in front. If b, included by a,
            // fails, the message starts with templates/b.json, and the flag keeps a and
            // BuildTemplate from adding theirs.
            if (!cx.errorNamesFile) error = TemplateFile(inc) + ": " + error;
            cx.errorNamesFile = true;
            return false;
        }
    }
    // Runs after the template has been laid, so the element's own keys win over the template's.
    return ApplyOwnKeys(o, d, where, depth, cx);
}

std::unique_ptr<GameObject> BuildAt(const json& d, const std::string& parentPath, bool root, int depth,
                                    Context& cx) {
    std::string& error = cx.error;
    // Bounds the recursion. Counting starts at 0 for the root, and a child and an include each add
    // 1: an element at depth 64 is built, one at 65 is refused.
    if (depth > 64) {
        error = parentPath + ": templates nest too deep";
        return nullptr;
    }
    if (!d.is_object()) {
        error = parentPath + ": an element must be an object";
        return nullptr;
    }
    std::string name = "GameObject";
    if (d.contains("include") && d["include"].is_string()) name = d["include"].get<std::string>();
    if (d.contains("name")) {
        if (!d["name"].is_string()) {
            error = parentPath + ": \"name\" must be a text";
            return nullptr;
        }
        name = d["name"].get<std::string>();
    }
    // Gives paths such as Menu/Buttons/Play; the root has no parent path and starts with its bare
    // name.
    std::string where = parentPath.empty() ? name : parentPath + "/" + name;
    auto o = std::make_unique<GameObject>(name);
    // On failure the object is freed with everything added so far, so a half-built tree does not
    // reach the caller.
    if (!Apply(*o, d, where, root, depth, cx)) return nullptr;
    return o;
}

// Builds a file's root description; `namesFile` tells whether the error already starts with a file.
std::unique_ptr<GameObject> BuildRoot(const json& description, const std::string& owner,
                                      std::vector<std::string> including, std::string& error,
                                      bool& namesFile) {
    error.clear();
    // BuildTemplate passes its own name as the first entry, so a template that includes itself is
    // caught at the first include. Build passes none.
    Context cx{error, std::move(including), false};
    std::unique_ptr<GameObject> built;
    if (!description.is_object()) {
        // There are no keys to look up in something that is not an object; BuildAt writes the
        // refusal.
        built = BuildAt(description, "", /*root=*/true, 0, cx);
    } else {
        std::string where = description.contains("name") && description["name"].is_string()
                                ? description["name"].get<std::string>()
                                : "GameObject";
        json values, storage;
        // No overrides at this level: a root that is built directly uses the defaults of its own
        // "values". Either step may fail, and `built` then stays empty with the reason in `error`.
        const json* resolved = MergeValues(description, nullptr, where, owner, values, error)
                                   ? PutValues(description, values, where, owner, storage, error)
                                   : nullptr;
        if (resolved) built = BuildAt(*resolved, "", /*root=*/true, 0, cx);
    }
    namesFile = cx.errorNamesFile;
    return built;
}

// Declared elements: what each component type's code finds by name, and where.
struct Declared {
    LookIn where;
    // An empty `kind` means that the object has to exist and may carry anything.
    std::string path, kind;
};
std::map<std::string, std::vector<Declared>, std::less<>>& Declarations() {
    static std::map<std::string, std::vector<Declared>, std::less<>> declared;
    return declared;
}

struct Step {
    bool deep;         // at any depth below, rather than a child
    std::string name;  // "*": every child
};

// Splits a declared path into steps; false when it is malformed.
bool ParsePath(std::string path, std::vector<Step>& steps, bool& optional) {
    // The first step looks at any depth unless the path starts with "/". Later, "/" means a child
    // and "//" any depth below. "Panel/Title//Icon?" is a Panel anywhere, its child Title, and an
    // Icon anywhere under that, optional because of the "?". "." has no steps and stands for the
    // base object.
    steps.clear();
    optional = !path.empty() && path.back() == '?';
    if (optional) path.pop_back();
    if (path == ".") return true;
    size_t at = 0;
    bool deep = true;
    if (path.rfind("/", 0) == 0) deep = false, at = 1;
    // `<=` is intended: after a trailing slash `at` equals the size, the name comes out empty, and
    // the path is refused. The same test refuses an empty path and one that begins with "//".
    while (at <= path.size()) {
        size_t slash = path.find('/', at);
        std::string name = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        if (name.empty() || name == ".") return false;
        steps.push_back({deep, name});
        if (slash == std::string::npos) break;
        deep = slash + 1 < path.size() && path[slash + 1] == '/';
        // Skips one slash or both, so the next name starts at a letter.
        at = slash + (deep ? 2 : 1);
    }
    return !steps.empty();
}

void Collect(const GameObject& o, const std::string& name, bool deep, std::vector<const GameObject*>& into) {
    for (const auto& c : o.children()) {
        if (c->name() == name) into.push_back(c.get());
        // Goes on below an object that matched, so a second one of that name nested inside the
        // first is counted too.
        if (deep) Collect(*c, name, deep, into);
    }
}

// Missing is forgiven for a path that ends in "?"; Faulty, a name found more than once, is not.
enum class Outcome { Found, Missing, Faulty };

// Follows `steps` from `base`; the objects reached, or what stops the way.
Outcome Follow(const GameObject& base, const std::vector<Step>& steps, std::vector<const GameObject*>& found,
               std::string& fault) {
    found = {&base};
    for (const Step& step : steps) {
        std::vector<const GameObject*> next;
        for (const GameObject* o : found) {
            std::string at = o == &base ? "it" : "\"" + o->name() + "\"";
            if (step.name == "*") {
                if (o->childCount() == 0) {
                    fault = at + " has no children";
                    return Outcome::Missing;
                }
                for (const auto& c : o->children()) next.push_back(c.get());
                continue;
            }
            std::vector<const GameObject*> matches;
            Collect(*o, step.name, step.deep, matches);
            if (matches.empty()) {
                fault = "no \"" + step.name + "\" " + (step.deep ? "below " : "among the children of ") + at;
                return Outcome::Missing;
            }
            // More than one match is refused, because a lookup by name would settle on the first
            // and a reordered tree would quietly change which object that is.
            if (matches.size() > 1) {
                fault = std::to_string(matches.size()) + " objects named \"" + step.name + "\" " +
                        (step.deep ? "below " : "among the children of ") + at +
                        " (the code takes the first)";
                return Outcome::Faulty;
            }
            next.push_back(matches.front());
        }
        found = std::move(next);
    }
    return Outcome::Found;
}

// Whether `o` carries a component of `kind` as templates name it; false with `fault` for an unknown kind.
bool HasKind(const GameObject& o, const std::string& kind, std::string& fault) {
    for (const EnginePart& part : kEngineParts)
        if (kind == part.key) return part.has(o);
    if (kind == "graphic") return o.GetComponent<Graphic>() != nullptr;
    if (!IsRegistered(kind)) {
        fault = "\"" + kind + "\" is not a component type";
        return false;
    }
    for (const auto& c : o.components()) {
        const Component& component = *c;
        auto made = MadeBy().find(std::type_index(typeid(component)));
        if (made != MadeBy().end() && made->second == kind) return true;
    }
    return false;
}

// The fault of one declared element below `base`, or an empty text when it holds.
std::string CheckElement(const GameObject& base, const Declared& e) {
    std::vector<Step> steps;
    bool optional = false;
    if (!ParsePath(e.path, steps, optional)) return "the path is malformed";
    std::vector<const GameObject*> found;
    std::string fault;
    Outcome outcome = Follow(base, steps, found, fault);
    // The "?" excuses an absent object, not a wrong one: when the object is found, its kind is
    // still checked below.
    if (outcome == Outcome::Missing && optional) return {};
    if (outcome != Outcome::Found) return fault;
    if (e.kind.empty()) return {};
    // Follow leaves `fault` empty when it succeeds, so a text in it here comes from HasKind and
    // means an unknown kind and not a missing component.
    for (const GameObject* o : found)
        if (!HasKind(*o, e.kind, fault))
            return fault.empty() ? (o == &base ? "it" : "\"" + o->name() + "\"") + " has no " + e.kind
                                 : fault;
    return {};
}

// Names of `o` and its parents up to (not including) `top`.
std::string PathBelow(const GameObject& o, const GameObject* top) {
    std::string path = o.name();
    // With `top` null the path runs up to the root of the tree. For a scene, `top` is the object
    // that stands for it, whose name is thereby left out.
    for (const GameObject* p = o.parent(); p && p != top; p = p->parent()) path = p->name() + "/" + path;
    return path;
}
}  // namespace

void RegisterComponent(const std::string& type, ComponentFactory factory) {
    // Registering a type again replaces its factory.
    Registry()[type] = std::move(factory);
}

bool IsRegistered(std::string_view type) {
    return Registry().count(type) > 0;
}

void DeclareProperties(const std::string& type, std::vector<std::string> keys) {
    // Repeated calls add up: keys declared earlier for the type stay.
    auto& known = HandReadProperties()[type];
    for (std::string& k : keys) known.insert(std::move(k));
}

LookIn InScene() {
    return {LookIn::Place::Scene, {}};
}

LookIn InTemplate(std::string name) {
    return {LookIn::Place::Template, std::move(name)};
}

void DeclareElements(const std::string& type, std::vector<std::string> elements, LookIn where) {
    auto& list = Declarations()[type];
    for (const std::string& e : elements) {
        // An entry is a path with an optional kind after the first colon. "Panel/Icon?:image"
        // gives the path "Panel/Icon?" and the kind "image", so the "?" belongs before the colon.
        size_t colon = e.find(':');
        Declared d{where, e.substr(0, colon),
                   colon == std::string::npos ? std::string() : e.substr(colon + 1)};
        // Registration runs again for every application in a test binary: the same declaration is kept once.
        bool known = std::any_of(list.begin(), list.end(), [&](const Declared& k) {
            return k.where.place == d.where.place && k.where.templateName == d.where.templateName &&
                   k.path == d.path && k.kind == d.kind;
        });
        if (!known) list.push_back(std::move(d));
    }
}

bool CheckDeclaredElements(std::string& report) {
    report.clear();
    if (!App::Exists()) {
        report = "no application: templates are checked against its resources";
        return false;
    }
    const Resources& res = App::Get().resources();
    std::set<std::string> faults;
    std::set<std::string, std::less<>> carried, inScene;
    auto check = [&](const std::string& file, const std::string& holder, const std::string& type,
                     const GameObject& base, const Declared& d) {
        std::string fault = CheckElement(base, d);
        if (fault.empty()) return;
        std::string kind = d.kind.empty() ? "" : ":" + d.kind;
        faults.insert(file + ": " + holder + ": \"" + type + "\" finds \"" + d.path + kind + "\": " + fault);
    };
    // Every object of a built tree, with the declarations of the components it carries.
    auto walk = [&](const GameObject& root, const std::string& file, const GameObject* scene) {
        std::vector<const GameObject*> stack = {&root};
        while (!stack.empty()) {
            const GameObject& o = *stack.back();
            stack.pop_back();
            for (auto it = o.children().rbegin(); it != o.children().rend(); ++it) stack.push_back(it->get());
            for (const auto& c : o.components()) {
                const Component& component = *c;
                auto made = MadeBy().find(std::type_index(typeid(component)));
                if (made == MadeBy().end()) continue;
                const std::string& type = made->second;
                carried.insert(type);
                auto declared = Declarations().find(type);
                if (declared == Declarations().end()) continue;
                for (const Declared& d : declared->second) {
                    if (d.where.place == LookIn::Place::Object) {
                        check(file, PathBelow(o, scene), type, o, d);
                    } else if (d.where.place == LookIn::Place::Scene && scene) {
                        check(file, PathBelow(o, scene), type, *scene, d);
                        inScene.insert(type);
                    }
                }
            }
        }
    };
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> built;
    for (const std::string& name : res.TemplateNames()) {
        std::string error;
        auto tree = BuildTemplate(name, error);
        if (!tree) {
            faults.insert(error);
            continue;
        }
        walk(*tree, TemplateFile(name), nullptr);
        built[name] = std::move(tree);
    }
    for (const std::string& name : res.SceneNames()) {
        const json& scene = *res.GetScene(name);
        const std::string file = "scenes/" + name + ".json";
        if (!scene.contains("roots") || !scene["roots"].is_array()) {
            faults.insert(file + ": \"roots\" must be an array of objects");
            continue;
        }
        GameObject roots(name);  // stands for the scene: its children are the scene's roots
        for (const json& r : scene["roots"]) {
            std::string error;
            if (auto o = Build(r, error))
                roots.AddChild(std::move(o));
            else
                faults.insert(file + ": " + error);
        }
        for (const auto& r : roots.children()) walk(*r, file, &roots);
    }
    for (const auto& [type, declared] : Declarations()) {
        bool onObjects = false, inScenes = false;
        for (const Declared& d : declared) {
            onObjects = onObjects || d.where.place != LookIn::Place::Template;
            inScenes = inScenes || d.where.place == LookIn::Place::Scene;
            if (d.where.place != LookIn::Place::Template) continue;
            auto t = built.find(d.where.templateName);
            if (t == built.end())
                faults.insert("\"" + type + "\" finds elements in template \"" + d.where.templateName +
                              "\", which does not build");
            else
                check(TemplateFile(d.where.templateName), t->second->name(), type, *t->second, d);
        }
        if (!IsRegistered(type))
            faults.insert("\"" + type + "\" declares elements but is not a registered component type");
        else if (onObjects && !carried.count(type))
            faults.insert("\"" + type + "\" declares elements but no template or scene carries it");
        else if (inScenes && !inScene.count(type))
            faults.insert("\"" + type + "\" declares elements of its scene but no scene holds it");
    }
    for (const std::string& f : faults) report += f + "\n";
    return faults.empty();
}

std::unique_ptr<GameObject> Build(const json& description, std::string& error) {
    bool namesFile = false;
    // There is no file to name, so the flag is dropped and the error starts with the element's
    // path.
    return BuildRoot(description, "this description", {}, error, namesFile);
}

std::unique_ptr<GameObject> BuildTemplate(std::string_view name, std::string& error) {
    const json* t = App::Exists() ? App::Get().resources().GetTemplate(name) : nullptr;
    if (!t) {
        error = "no template \"" + std::string(name) + "\" (" + TemplateFile(name) + ")";
        return nullptr;
    }
    bool namesFile = false;
    auto o = BuildRoot(*t, "template \"" + std::string(name) + "\"", {std::string(name)}, error, namesFile);
    // Names this template's file unless an included one has already put its own in front.
    if (!o && !namesFile) error = TemplateFile(name) + ": " + error;
    return o;
}

bool Validate(const json& description, std::string& error) {
    // Builds the whole tree and throws it away, so it accepts exactly what Build accepts.
    // Factories do run, and an "include" needs a running application.
    return Build(description, error) != nullptr;
}

GameObject* Instantiate(std::string_view name, GameObject& parent) {
    std::string error;
    auto o = BuildTemplate(name, error);
    if (!o) {
        spdlog::error("UI template \"{}\": {}", name, error);
        return nullptr;
    }
    // The new object is named after the template, whatever "name" its root has. The parent then
    // owns it, and the returned pointer is good for as long as the object lives there. On failure
    // the parent is left untouched.
    o->SetName(std::string(name));
    return &parent.AddChild(std::move(o));
}

void RegisterEngineComponents() {
    // Engine parts are read from keys ("image", "text", ...); this also lets a "components" entry name them.
    for (const EnginePart& part : kEngineParts) {
        // Makes a second call harmless, and keeps a factory that was registered under the same key
        // before.
        if (IsRegistered(part.key)) continue;
        RegisterComponent(part.key,
                          [&part](GameObject& o, const json& props, std::string& error) -> Component* {
                              json block = props;
                              // "type" is taken out of a copy, because ReadPart would refuse it as
                              // an unknown key.
                              block.erase("type");
                              // ReadPart works on the copy and checks its keys there. The lookups
                              // are not recorded for the original entry, so its keys are noted
                              // here; without this ApplyOwnKeys would refuse them as unread.
                              for (auto it = props.begin(); it != props.end(); ++it)
                                  KeyUse::Note(props, it.key());
                              if (!ReadPart(part, o, block, part.key, error)) return nullptr;
                              return o.components().empty() ? nullptr : o.components().back().get();
                          });
    }
}

}  // namespace engine::templates
