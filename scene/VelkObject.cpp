/*
 * Holds one scene object's settings and moves them between three forms: the grid's indexed List
 * view, typed setters that clamp or round what they get, and the one-line CreateObject command of
 * a scene file. BuildLine writes that line, choosing options by type number and leaving out most
 * that sit at their defaults. InterprutLine reads such a line back, setting numbers at once and
 * storing text values only after the whole line is scanned. Type number, keyword and radius are
 * kept together: setting the number or the keyword, or reading a type= option, looks the others up
 * in ObjectTypeTable.
 */
#include "scene/VelkObject.h"

#include "platform/Numbers.h"
#include "scene/ForwardSearch.h"
#include "scene/ObjectTypeTable.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace scrivala {

namespace {

// The grid's row names in row order; NameList gives them by index and empty text outside the
// array.
constexpr std::array<std::string_view, VelkObject::kNameCount> kNames { "Type", "Type Option", "Position", "Direction",
    "Command Line", "Battery Power", "Flying Range", "Starting Shield", "Damage Magnifyer", "Proxy Activate",
    "Proxy Distance", "Selectable", "Trainer", "Cliping", "Camera View", "Camera Lock", "Paramiters", "Run #",
    "Script 1", "Script 2", "Script 3", "Script 4", "Script 5", "Script 6", "Script 7", "Script 8", "Script 9",
    "Script 10", "Hatching Delay", "Hatching Type", "Hatching Script", "Sinkage", "Pyro Affect", "Image List",
    "Image Index" };

// One slot of the List view: its text and how a text is set through the setter.
struct ListSlot {
    // Plain function pointers, so the whole slot table can be a constant array built at compile
    // time.
    std::string (*get)(const VelkObject&);
    void (*set)(VelkObject&, const std::string&);
};

// Integer slots show the value in decimal and change the field only when TryCInt gives a value for
// the text; any other text leaves the field as it was.
template <IntGet Get, IntSet Set> constexpr ListSlot integerSlot()
{
    return { [](const VelkObject& o) { return std::to_string((o.*Get)()); },
        [](VelkObject& o, const std::string& text) {
            if (const auto v = TryCInt(Val(text)))
                (o.*Set)(*v);
        } };
}

// Decimal slots always set: whatever Val makes of the text goes to the setter, which may clamp or
// round it.
template <DecGet Get, DecSet Set> constexpr ListSlot decimalSlot()
{
    return { [](const VelkObject& o) { return DecimalText((o.*Get)()); },
        [](VelkObject& o, const std::string& text) { (o.*Set)(Val(text)); } };
}

template <TextGet Get, TextSet Set> constexpr ListSlot textSlot()
{
    return { [](const VelkObject& o) { return (o.*Get)(); },
        [](VelkObject& o, const std::string& text) { (o.*Set)(text); } };
}

// The List view numbers scripts from 1, so scripts slot 0 is not reachable through it.
template <int16_t N> constexpr ListSlot scriptSlot()
{
    return { [](const VelkObject& o) { return o.Scripts(N); },
        [](VelkObject& o, const std::string& text) { o.Scripts(N, text); } };
}

// One slot per List index in the order of kNames, except that Position and Paramiters each take
// two slots, X then Y, so List indexes from Direction on run one ahead of the name indexes and
// from Run on two ahead.
constexpr std::array<ListSlot, VelkObject::kListCount> kSlots {
    textSlot<&VelkObject::TypeName, &VelkObject::TypeName>(),
    integerSlot<&VelkObject::tOption, &VelkObject::tOption>(),
    decimalSlot<&VelkObject::PosX, &VelkObject::PosX>(),
    decimalSlot<&VelkObject::PosY, &VelkObject::PosY>(),
    decimalSlot<&VelkObject::Direction, &VelkObject::Direction>(),
    textSlot<&VelkObject::cmdLine, &VelkObject::cmdLine>(),
    decimalSlot<&VelkObject::BatPower, &VelkObject::BatPower>(),
    integerSlot<&VelkObject::Range, &VelkObject::Range>(),
    decimalSlot<&VelkObject::Shield, &VelkObject::Shield>(),
    decimalSlot<&VelkObject::MagnifyDamage, &VelkObject::MagnifyDamage>(),
    integerSlot<&VelkObject::ProxyActivate, &VelkObject::ProxyActivate>(),
    decimalSlot<&VelkObject::ProxyDistance, &VelkObject::ProxyDistance>(),
    integerSlot<&VelkObject::Selectable, &VelkObject::Selectable>(),
    integerSlot<&VelkObject::Trainer, &VelkObject::Trainer>(),
    integerSlot<&VelkObject::Clip, &VelkObject::Clip>(),
    integerSlot<&VelkObject::CameraView, &VelkObject::CameraView>(),
    integerSlot<&VelkObject::CameraLock, &VelkObject::CameraLock>(),
    decimalSlot<&VelkObject::ParamX, &VelkObject::ParamX>(),
    decimalSlot<&VelkObject::ParamY, &VelkObject::ParamY>(),
    integerSlot<&VelkObject::Run, &VelkObject::Run>(),
    scriptSlot<1>(),
    scriptSlot<2>(),
    scriptSlot<3>(),
    scriptSlot<4>(),
    scriptSlot<5>(),
    scriptSlot<6>(),
    scriptSlot<7>(),
    scriptSlot<8>(),
    scriptSlot<9>(),
    scriptSlot<10>(),
    integerSlot<&VelkObject::EggAutoValue1, &VelkObject::EggAutoValue1>(),
    textSlot<&VelkObject::EggAutoTypeName, &VelkObject::EggAutoTypeName>(),
    textSlot<&VelkObject::EggAutoString, &VelkObject::EggAutoString>(),
    decimalSlot<&VelkObject::TargetH, &VelkObject::TargetH>(),
    textSlot<&VelkObject::Pyro, &VelkObject::Pyro>(),
    textSlot<&VelkObject::ImageList, &VelkObject::ImageList>(),
    integerSlot<&VelkObject::ImageIndex, &VelkObject::ImageIndex>(),
};

// Holds for every script array index, 0 included; the List view and BuildLine use the slots from 1
// up.
bool validScript(int16_t Offset)
{
    return Offset >= 0 && Offset < VelkObject::kScriptCount;
}

} // namespace

std::string VelkObject::NameList(int16_t Index) const
{
    if (Index < 0 || Index >= kNameCount)
        return {};
    return std::string(kNames[static_cast<std::size_t>(Index)]);
}

std::string VelkObject::List(int16_t NameIndex) const
{
    // An index out of range reads as empty text, and a write to it is dropped.
    if (NameIndex < 0 || NameIndex >= kListCount)
        return {};
    return kSlots[static_cast<std::size_t>(NameIndex)].get(*this);
}

void VelkObject::List(int16_t NameIndex, const std::string& text)
{
    if (NameIndex < 0 || NameIndex >= kListCount)
        return;
    kSlots[static_cast<std::size_t>(NameIndex)].set(*this, text);
}

void VelkObject::Direction(double degrees)
{
    // Whole turns are taken off exactly; a heading with no finite value has no direction to keep.
    if (!std::isfinite(degrees))
        return;
    // fmod keeps the sign of degrees: -90 gives -90, moved to 270 and stored as Round2 of 1.5; 450
    // gives 90 and is stored as Round2 of 0.5.
    double d = std::fmod(degrees, 360.0);
    if (d < 0)
        d += 360.0;
    if (d >= 360.0)
        d -= 360.0; // a tiny negative heading plus a turn rounds up to 360
    // The heading is kept as degrees over 180, the form BuildLine writes behind dir=.
    direction_ = Round2(d / 180.0);
}

void VelkObject::TypeNum(int16_t v)
{
    typeNum_ = v;
    // A number without an entry keeps the number but gets an empty name and radius 0, as with
    // TypeNum(62), since both lookups fall back.
    typeName_ = ObjectTypeTable::TypeNumToName(v).value_or(std::string());
    radi_ = ObjectTypeTable::TypeNumToRadi(v).value_or(0.0f);
}

void VelkObject::TypeName(const std::string& v)
{
    typeName_ = v;
    // An unknown keyword is kept as text while the number falls to 0, which gives radius 0.
    typeNum_ = ObjectTypeTable::TypeNameToNum(v);
    radi_ = ObjectTypeTable::TypeNumToRadi(typeNum_).value_or(0.0f);
}

std::string VelkObject::Scripts(int16_t Offset) const
{
    return validScript(Offset) ? scripts_[static_cast<std::size_t>(Offset)] : std::string();
}

void VelkObject::Scripts(int16_t Offset, const std::string& v)
{
    if (validScript(Offset))
        scripts_[static_cast<std::size_t>(Offset)] = v;
}

void VelkObject::BatPower(double v)
{
    // Clamped to at most 100; below 0 only -1 is kept, so -5 becomes 0 and 150 becomes 100.
    if (v > 100)
        v = 100;
    if (v < 0 && v != -1)
        v = 0;
    batPower_ = Round2(v);
}

void VelkObject::Range(int16_t v)
{
    range_ = v < 0 ? int16_t { 0 } : v;
}

void VelkObject::Shield(double v)
{
    // Shield runs from -1 to 1; any negative value becomes -1, so -0.2 gives -1.
    if (v < 0)
        v = -1;
    if (v > 1)
        v = 1;
    shield_ = Round2(v);
}

void VelkObject::MagnifyDamage(double v)
{
    magnifyDamage_ = Round2(v < 0 ? 0.0 : v);
}

void VelkObject::ProxyActivate(int16_t v)
{
    // Clamped to 0 or 1, so 5 becomes 1 and -3 becomes 0.
    proxyActivate_ = v < 0 ? int16_t { 0 } : (v > 1 ? int16_t { 1 } : v);
}

void VelkObject::ProxyDistance(double v)
{
    proxyDistance_ = Round2(v < 0 ? 0.0 : v);
}

void VelkObject::Selectable(int16_t v)
{
    // Any value other than 0 or 1 falls back to 1.
    selectable_ = (v == 0 || v == 1) ? v : int16_t { 1 };
}

void VelkObject::TargetH(double v)
{
    targetH_ = Round2(v);
}

void VelkObject::Trainer(int16_t v)
{
    // Any value other than 0 or 1 falls back to 0.
    trainer_ = (v == 0 || v == 1) ? v : int16_t { 0 };
}

void VelkObject::Clip(int16_t v)
{
    // Any value other than 0 or 1 falls back to 1.
    clip_ = (v == 0 || v == 1) ? v : int16_t { 1 };
}

void VelkObject::CameraView(int16_t v)
{
    // Every negative value collapses to -1, for which BuildLine writes no camera= option.
    cameraView_ = v < 0 ? int16_t { -1 } : v;
}

void VelkObject::CameraLock(int16_t v)
{
    cameraLock_ = v < 0 ? int16_t { -1 } : v;
}

void VelkObject::ParamX(double v)
{
    paramX_ = Round2(v);
}

void VelkObject::ParamY(double v)
{
    paramY_ = Round2(v);
}

void VelkObject::Reset(int16_t v)
{
    reset_ = v < 0 ? int16_t { 0 } : v;
}

void VelkObject::EggAutoValue1(int16_t v)
{
    eggAutoValue1_ = v < 0 ? int16_t { 0 } : v;
}

void VelkObject::EggAutoTypeNum(int16_t v)
{
    // The hatching type keeps its number even without a keyword; unlike TypeNum, no radius is
    // looked up for it.
    eggAutoTypeNum_ = v;
    eggAutoTypeName_ = ObjectTypeTable::TypeNumToName(v).value_or(std::string());
}

void VelkObject::EggAutoTypeName(const std::string& v)
{
    eggAutoTypeName_ = v;
    // An unknown keyword is kept with number 0.
    eggAutoTypeNum_ = ObjectTypeTable::TypeNameToNum(v);
}

void VelkObject::ResetAll()
{
    posX_ = 0;
    posY_ = 0;
    direction_ = 0;
    typeNum_ = 0;
    typeName_.clear();
    // Slot 0 of the scripts is left as it is.
    for (int16_t n = 1; n < kScriptCount; ++n)
        scripts_[static_cast<std::size_t>(n)].clear();
    cmdLine_.clear();
    // For bots these defaults are the values BuildLine leaves out: power 1, range 30, shield 1,
    // magnifyDamage 1, selectable 1 and clip 1.
    batPower_ = 1;
    range_ = 30;
    shield_ = 1;
    magnifyDamage_ = 1;
    proxyActivate_ = 0;
    proxyDistance_ = 20;
    selectable_ = 1;
    targetH_ = 0;
    run_ = 0;
    trainer_ = 0;
    clip_ = 1;
    tOption_ = 0;
    cameraView_ = -1;
    cameraLock_ = 0;
    // kNoParam marks X and Y as unset; BuildLine writes param= only when both are below it.
    paramX_ = kNoParam;
    paramY_ = kNoParam;
    reset_ = 0;
    pyro_.clear();
    eggAutoValue1_ = 20;
    eggAutoTypeNum_ = 0;
    eggAutoTypeName_.clear();
    eggAutoString_.clear();
}

namespace {

// Appends one option of a scene line: a blank, the key with its "=", the value.
class LineWriter {
public:
    explicit LineWriter(std::string& line)
        : line_(line)
    {
    }

    void Text(std::string_view key, std::string_view value)
    {
        // Each option starts with one blank, and the key carries its own "=", so Text("run=", "1")
        // appends " run=1".
        line_ += ' ';
        line_ += key;
        line_ += value;
    }
    void Quoted(std::string_view key, std::string_view value)
    {
        line_ += ' ';
        line_ += key;
        // Quoted("script1=", name) appends a blank, script1=, then the name between double quotes.
        line_ += '"';
        line_ += value;
        line_ += '"';
    }
    // The reader takes no exponent, so numbers are written out in full.
    void Number(std::string_view key, double value) { Text(key, PlainDecimalText(value)); }
    void Integer(std::string_view key, int16_t value) { Text(key, std::to_string(value)); }
    // X and Y are joined by one ";", the form setPair in InterprutLine reads back.
    void Pair(std::string_view key, double x, double y) { Text(key, PlainDecimalText(x) + ";" + PlainDecimalText(y)); }

private:
    std::string& line_;
};

// Stations and cells carry a power above 1 as a fraction of 1.
double powerFraction(double p)
{
    // The fraction is dropped before scaling, so 75.9 becomes 0.75.
    return std::floor(p) / 100.0;
}

} // namespace

std::string VelkObject::BuildLine() const
{
    std::string line = "CreateObject";
    LineWriter w(line);
    const int16_t t = TypeNum();

    // pos, dir and type are written for every object; cmdline only when it has text.
    w.Pair("pos=", posX_, posY_);
    if (!cmdLine_.empty())
        w.Text("cmdline=", cmdLine_);
    w.Number("dir=", direction_);
    // type= is written empty for a type without a keyword.
    w.Text("type=", typeName_);

    // Proximity options go out only while proxyActivate_ is above 0; the type groups that carry
    // them share this lambda.
    const auto proximity = [&] {
        if (proxyActivate_ > 0) {
            w.Integer("proxyActivate=", proxyActivate_);
            w.Number("proxyDistance=", proxyDistance_);
        }
    };

    // 2 and 3 are Portico and SpaceShip in ObjectTypeTable; their run= is written even at 0.
    if (t == 2 || t == 3)
        w.Integer("run=", run_);
    // PowerStation and PowerPlant: a power from 0 to 1 is written as it is, one above 1 up to 100
    // through powerFraction, so 50 becomes 0.5; -1 writes nothing.
    if (t == 6 || t == 13) {
        if (batPower_ >= 0 && batPower_ <= 1)
            w.Number("power=", batPower_);
        else if (batPower_ > 1 && batPower_ <= 100)
            w.Number("power=", powerFraction(batPower_));
    }
    // PowerCell and NuclearCell: a power above 1 goes through powerFraction, one below 1 (-1
    // included) is written as it is, and exactly 1 writes nothing.
    if (t == 34 || t == 35) {
        if (batPower_ > 1 && batPower_ <= 100)
            w.Number("power=", powerFraction(batPower_));
        else if (batPower_ < 1)
            w.Number("power=", batPower_);
    }
    if (t == 61 && !pyro_.empty())
        w.Text("pyro=", pyro_);
    // Every type number up to 38 (no type, structures and items) and the Bag take proximity
    // options.
    if (t <= 38 || t == 63)
        proximity();
    // Bots: each option is written only when it differs from its ResetAll default, so a default
    // bot gets none of them.
    if (t >= 100 && t <= 211) {
        if (trainer_ == 1)
            w.Text("trainer=", "1");
        if (clip_ == 0)
            w.Text("clip=", "0");
        // Empty scripts are left out; the count starts at 1, so scripts slot 0 is never written.
        for (int16_t n = 1; n < kScriptCount; ++n) {
            const std::string& script = scripts_[static_cast<std::size_t>(n)];
            if (!script.empty())
                w.Quoted("script" + std::to_string(n) + "=", script);
        }
        if (run_ > 0)
            w.Integer("run=", run_);
        if (reset_ != 0)
            w.Integer("reset=", reset_);
        if (selectable_ == 0)
            w.Text("selectable=", "0");
        if (batPower_ != 1)
            w.Number("power=", batPower_);
        if (range_ != 30)
            w.Integer("range=", range_);
        // Shield is written only below its default of 1.
        if (shield_ < 1)
            w.Number("shield=", shield_);
        if (magnifyDamage_ != 1)
            w.Number("magnifyDamage=", magnifyDamage_);
        proximity();
        // -1 and values above 1 write no camera option.
        if (cameraView_ == 0)
            w.Text("camera=", "BACK");
        else if (cameraView_ == 1)
            w.Text("camera=", "ONBOARD");
        if (cameraLock_ == 1)
            w.Text("cameraLock=", "1");
    }
    if (t >= 260 && t <= 273)
        proximity();
    // Me and Tech; only Tech carries script1 and run=, and run= only when it is 1.
    if (t == 300 || t == 302) {
        if (tOption_ != 0)
            w.Integer("option=", tOption_);
        if (range_ > 0)
            w.Integer("range=", range_);
        if (shield_ != 1)
            w.Number("shield=", shield_);
        if (t == 302) {
            if (!scripts_[1].empty())
                w.Quoted("script1=", scripts_[1]);
            if (run_ == 1)
                w.Text("run=", "1");
        }
    }
    // Aliens: the AlienEgg (501) writes its hatching options, every other alien its own set.
    if (t >= 500 && t <= 505) {
        const bool paramSet = paramX_ < kNoParam && paramY_ < kNoParam;
        if (t == 501) {
            // autoValue1, autoType and run= are written for every egg, autoType empty when no
            // keyword is set.
            w.Integer("autoValue1=", eggAutoValue1_);
            w.Text("autoType=", eggAutoTypeName_);
            if (!eggAutoString_.empty())
                w.Quoted("autoString=", eggAutoString_);
            // param= goes with an egg only when it hatches type 505 (AlienWorm); the worm itself
            // writes it below.
            if (eggAutoTypeNum_ == 505 && paramSet)
                w.Pair("param=", paramX_, paramY_);
            w.Integer("run=", run_);
        } else {
            if (t == 505 && paramSet)
                w.Pair("param=", paramX_, paramY_);
            if (reset_ != 0)
                w.Integer("reset=", reset_);
            if (clip_ == 0)
                w.Text("clip=", "0");
            if (!scripts_[1].empty())
                w.Quoted("script1=", scripts_[1]);
            if (run_ == 1)
                w.Text("run=", "1");
        }
    }
    // h= may follow the options of any type and always comes last in the line.
    if (targetH_ != 0)
        w.Number("h=", targetH_);
    return line;
}

namespace {

// One case per option the reader knows; kKeys gives each one its text.
enum class Key {
    Pos,
    Dir,
    Type,
    Script,
    Power,
    Range,
    Shield,
    MagnifyDamage,
    ProxyActivate,
    ProxyDistance,
    Selectable,
    CmdLine,
    H,
    Run,
    Trainer,
    Clip,
    Option,
    Camera,
    CameraLock,
    Param,
    Reset,
    Pyro,
    AutoValue1,
    AutoType,
    AutoString,
};

struct KeyText {
    std::string_view text;
    Key key;
};

// Every key text but "script" ends in "=", so a match also marks where its value starts; "script"
// is followed by the script number and finds its "=" itself. No text is shorter than two
// characters, which the reader's second-character test relies on.
constexpr std::array<KeyText, 25> kKeys { {
    { "pos=", Key::Pos },
    { "dir=", Key::Dir },
    { "type=", Key::Type },
    { "script", Key::Script },
    { "power=", Key::Power },
    { "range=", Key::Range },
    { "shield=", Key::Shield },
    { "magnifyDamage=", Key::MagnifyDamage },
    { "proxyActivate=", Key::ProxyActivate },
    { "proxyDistance=", Key::ProxyDistance },
    { "selectable=", Key::Selectable },
    { "cmdline=", Key::CmdLine },
    { "h=", Key::H },
    { "run=", Key::Run },
    { "trainer=", Key::Trainer },
    { "clip=", Key::Clip },
    { "option=", Key::Option },
    { "camera=", Key::Camera },
    { "cameraLock=", Key::CameraLock },
    { "param=", Key::Param },
    { "reset=", Key::Reset },
    { "pyro=", Key::Pyro },
    { "autoValue1=", Key::AutoValue1 },
    { "autoType=", Key::AutoType },
    { "autoString=", Key::AutoString },
} };

// Plain functions, as ForwardSearch takes a function pointer for a kind.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNonLetter(char c)
{
    return !isLetter(c);
}

bool isBlank(char c)
{
    return c == ' ';
}

bool isEqualsOrQuote(char c)
{
    return c == '=' || c == '"';
}

// The keys that begin with each character, so that a position is compared only
// with the few keys it can start; most characters start none. No two keys can
// match at one position, so their order within a group does not matter.
struct KeyGroups {
    std::array<uint8_t, 257> first {}; // keys of character c: order[first[c]] up to order[first[c + 1]]
    std::array<uint8_t, kKeys.size()> order {};
};

// Built at compile time in one pass over the 256 character codes: for "p" the six keys pos=,
// power=, proxyActivate=, proxyDistance=, param= and pyro= sit together, and for a character that
// starts no key, first[c] equals first[c + 1].
constexpr KeyGroups kKeyGroups = [] {
    KeyGroups groups;
    std::size_t n = 0;
    for (std::size_t c = 0; c < 256; ++c) {
        groups.first[c] = static_cast<uint8_t>(n);
        for (std::size_t k = 0; k < kKeys.size(); ++k) {
            if (static_cast<unsigned char>(kKeys[k].text.front()) == c)
                groups.order[n++] = static_cast<uint8_t>(k);
        }
    }
    // The closing bound lets first[c + 1] be read for c = 255.
    groups.first[256] = static_cast<uint8_t>(n);
    return groups;
}();

} // namespace

void VelkObject::InterprutLine(std::string_view strSource)
{
    // A line without "CreateObject" anywhere leaves the object unchanged.
    if (strSource.find("CreateObject") == std::string_view::npos)
        return;

    const std::string_view line = strSource;
    const std::size_t length = line.size();

    // Each kind of value end has a search of its own that remembers how far it
    // has looked, so no value's end is found by rescanning the rest of the line.
    ForwardSearch nextLetter(line, isLetter);
    ForwardSearch nextBlank(line, ' ');
    ForwardSearch nextNonLetter(line, isNonLetter);
    ForwardSearch nextStringEnd(line, '"');
    ForwardSearch nextScriptMark(line, isEqualsOrQuote);
    ForwardSearch nextScriptEnd(line, '"');

    // Text values may run through the keys behind them and so overlap; they are
    // kept as views and stored once at the end, the last occurrence winning, so
    // that no part of the line is copied more than once.
    std::optional<std::string_view> typeName, cmdLine, pyro, autoType, autoString;
    std::array<std::optional<std::string_view>, kScriptCount> scripts;
    // Script names that come without a number of their own go to slot 0 until a numbered script
    // key sets another slot.
    std::optional<int16_t> scriptSlot = 0;

    // Both ends are clamped, so a start past the line or an end before the start gives empty text
    // instead of an exception: text(12, 5) on a 10-character line is empty.
    const auto text = [&](std::size_t begin, std::size_t end) {
        begin = std::min(begin, length);
        return line.substr(begin, std::max(end, begin) - begin);
    };
    // Number values end before a letter, and every key begins with one, so the
    // values of different keys hardly overlap and may be read character by character.
    const auto numberText = [&](std::size_t start) { return text(start, nextLetter.Find(start + 1)); };
    // For "dir=1.5 type=Mine", number reads "1.5 ", the blank included, ending at the t of type=.
    const auto number = [&](std::size_t start) { return ValWithoutExponent(numberText(start)); };
    // A number that does not fit 16 bits leaves its field as it was.
    const auto setInteger = [&](int16_t& field, std::size_t start) {
        if (const auto v = TryCInt(number(start)))
            field = *v;
    };
    // Each ";" behind the value's first character ends X and starts Y again.
    const auto setPair = [&](double& x, double& y, std::size_t start) {
        // For "pos=12.5;-3 dir=0" the text is "12.5;-3 ". No ";" stands before the last one, so X
        // is read from "12.5" and Y from "-3 ". For "1;2;3", X is "2" and Y is "3".
        const std::string_view value = numberText(start);
        const std::size_t last = value.find_last_of(';');
        // With no ";" or only a leading one, only Y is set, from the whole text, and X keeps its
        // value.
        if (last == std::string_view::npos || last == 0) {
            y = ValWithoutExponent(value);
            return;
        }
        const std::size_t before = value.find_last_of(';', last - 1);
        const std::size_t xStart = (before == std::string_view::npos || before == 0) ? 0 : before + 1;
        x = ValWithoutExponent(value.substr(xStart, last - xStart));
        y = ValWithoutExponent(value.substr(last + 1));
    };
    // A word or a keyword that is empty in the line stays empty: the blank in front
    // of the next option is not taken for it (the writer leaves "type=" and
    // "autoType=" empty when there is no keyword).
    const auto word = [&](std::size_t start) {
        if (start >= length || isBlank(line[start]))
            return std::string_view();
        // A word runs to the next blank or to the end of the line.
        return text(start, nextBlank.Find(start + 1));
    };
    // Otherwise the first character belongs to the value, whatever it is ("9x").
    const auto letters = [&](std::size_t start) {
        if (start >= length || isBlank(line[start]))
            return std::string_view();
        // Letters stop at the first non-letter behind the first character: "autoType=AlienAnt
        // run=1" gives "AlienAnt".
        return text(start, nextNonLetter.Find(start + 1));
    };

    // Every position of the line is tried, not only those behind a blank.
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        for (std::size_t g = kKeyGroups.first[c]; g < kKeyGroups.first[c + 1]; ++g) {
            const KeyText& k = kKeys[kKeyGroups.order[g]];
            // The length test keeps i + 1 inside the line, since every key has at least two
            // characters; comparing the second character before the full text drops most near
            // misses cheaply.
            if (length - i < k.text.size() || line[i + 1] != k.text[1] || line.substr(i, k.text.size()) != k.text)
                continue;
            const std::size_t start = i + k.text.size();
            switch (k.key) {
            case Key::Pos:
                // Numbers go straight into the fields, not through the setters, so their clamping
                // and rounding do not apply to a line that is read.
                setPair(posX_, posY_, start);
                break;
            case Key::Dir:
                // dir= carries direction_ in its stored form, so it is taken back unchanged.
                direction_ = number(start);
                break;
            case Key::Type:
                typeName = word(start);
                break;
            case Key::Script: {
                // "script", the script number, "=" and the quoted name; a quote before
                // any "=" ends the name as well and keeps the number of the key before.
                const std::size_t q = nextScriptMark.Find(start + 1);
                std::string_view name = text(start, q);
                if (q < length && line[q] == '=') {
                    // The number ends at a letter, as every number of the line does: script1e1 is slot 1.
                    scriptSlot = TryCInt(ValWithoutExponent(text(start, q)));
                    const std::size_t nameStart = q + 2; // past "=" and the opening quote
                    name = text(nameStart, nextScriptEnd.Find(nameStart));
                }
                // A script number without a slot (script11=, script-1=) stores nothing.
                if (scriptSlot && *scriptSlot >= 0 && *scriptSlot < kScriptCount)
                    scripts[static_cast<std::size_t>(*scriptSlot)] = name;
                break;
            }
            case Key::Power:
                batPower_ = number(start);
                break;
            case Key::Range:
                // A range that TryCInt cannot turn into a 16-bit value leaves range_ as it was.
                setInteger(range_, start);
                break;
            case Key::Shield:
                shield_ = number(start);
                break;
            case Key::MagnifyDamage:
                magnifyDamage_ = number(start);
                break;
            case Key::ProxyActivate:
                setInteger(proxyActivate_, start);
                break;
            case Key::ProxyDistance:
                proxyDistance_ = number(start);
                break;
            case Key::Selectable:
                setInteger(selectable_, start);
                break;
            case Key::CmdLine: {
                // Up to the next key less the blank in front of it, or the rest of the line.
                const std::size_t end = nextLetter.Find(start + 1);
                // For "cmdline=1;2 dir=0" the next letter is the d, and dropping the blank before
                // it gives "1;2".
                cmdLine = end < length ? text(start, end - 1) : text(start, length);
                break;
            }
            case Key::H:
                targetH_ = number(start);
                break;
            case Key::Run:
                setInteger(run_, start);
                break;
            case Key::Trainer:
                setInteger(trainer_, start);
                break;
            case Key::Clip:
                setInteger(clip_, start);
                break;
            case Key::Option:
                setInteger(tOption_, start);
                break;
            case Key::Camera: {
                // Any word other than BACK or ONBOARD, matched exactly, leaves cameraView_ as it
                // was.
                const std::string_view view = word(start);
                if (view == "BACK")
                    cameraView_ = 0;
                else if (view == "ONBOARD")
                    cameraView_ = 1;
                break;
            }
            case Key::CameraLock:
                setInteger(cameraLock_, start);
                break;
            case Key::Param:
                setPair(paramX_, paramY_, start);
                break;
            case Key::Reset:
                setInteger(reset_, start);
                break;
            case Key::Pyro:
                pyro = word(start);
                break;
            case Key::AutoValue1:
                setInteger(eggAutoValue1_, start);
                break;
            case Key::AutoType:
                autoType = letters(start);
                break;
            case Key::AutoString:
                // The value starts behind the opening quote.
                autoString = text(start + 1, nextStringEnd.Find(start + 2));
                break;
            }
        }
    }

    // Views are copied into the members only now, the last occurrence of each key winning; a key
    // absent from the line leaves its member as it was.
    if (typeName) {
        typeName_ = std::string(*typeName);
        // Number and radius follow the keyword as in TypeName(const std::string&); an empty type=
        // gives number 0 and radius 0.
        typeNum_ = ObjectTypeTable::TypeNameToNum(typeName_);
        radi_ = ObjectTypeTable::TypeNumToRadi(typeNum_).value_or(0.0f);
    }
    // Only the script slots named in the line are replaced.
    for (std::size_t n = 0; n < scripts.size(); ++n) {
        if (scripts[n])
            scripts_[n] = std::string(*scripts[n]);
    }
    if (cmdLine)
        cmdLine_ = std::string(*cmdLine);
    if (pyro)
        pyro_ = std::string(*pyro);
    if (autoType) {
        eggAutoTypeName_ = std::string(*autoType);
        // As in EggAutoTypeName, an unknown keyword is kept with number 0.
        eggAutoTypeNum_ = ObjectTypeTable::TypeNameToNum(eggAutoTypeName_);
    }
    if (autoString)
        eggAutoString_ = std::string(*autoString);
}

} // namespace scrivala
