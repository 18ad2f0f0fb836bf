// Reads arbitrary lines into a scene object and compares every field with a
// plain reading that follows the line rules literally, looking for each value's
// end character by character. Every number the object then holds must be
// written in a form that reads back to a number written with the same bytes.
// Any difference, crash or sanitizer report fails.

#include "platform/Numbers.h"
#include "scene/ObjectTypeTable.h"
#include "scene/VelkObject.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace scrivala;

struct Fields {
    double posX, posY, direction;
    int16_t typeNum;
    std::string typeName;
    float radi;
    std::array<std::string, 11> scripts;
    double batPower;
    int16_t range;
    double shield, magnifyDamage;
    int16_t proxyActivate;
    double proxyDistance;
    int16_t selectable;
    std::string cmdLine;
    double targetH;
    int16_t run, trainer, clip, tOption, cameraView, cameraLock;
    double paramX, paramY;
    int16_t reset;
    std::string pyro;
    int16_t eggAutoValue1, eggAutoTypeNum;
    std::string eggAutoTypeName, eggAutoString;

    bool operator==(const Fields&) const = default;
};

Fields fieldsOf(const VelkObject& o)
{
    Fields f { o.PosX(), o.PosY(), o.Direction(), o.TypeNum(), o.TypeName(), o.Radi(), {}, o.BatPower(), o.Range(),
        o.Shield(), o.MagnifyDamage(), o.ProxyActivate(), o.ProxyDistance(), o.Selectable(), o.cmdLine(), o.TargetH(),
        o.Run(), o.Trainer(), o.Clip(), o.tOption(), o.CameraView(), o.CameraLock(), o.ParamX(), o.ParamY(), o.Reset(),
        o.Pyro(), o.EggAutoValue1(), o.EggAutoTypeNum(), o.EggAutoTypeName(), o.EggAutoString() };
    for (int16_t n = 0; n < 11; ++n)
        f.scripts[static_cast<std::size_t>(n)] = o.Scripts(n);
    return f;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A number of the line, character by character: blanks, tabs and line feeds are
// passed over wherever they stand, then a sign and digits with at most one point
// up to the first other character; no digit gives 0.
double plainNumber(std::string_view text)
{
    std::string number;
    bool point = false, digit = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n')
            continue;
        if ((c == '+' || c == '-') && number.empty()) {
            number.push_back(c);
        } else if (c >= '0' && c <= '9') {
            digit = true;
            number.push_back(c);
        } else if (c == '.' && !point) {
            point = true;
            number.push_back(c);
        } else {
            break;
        }
    }
    return digit ? std::strtod(number.c_str(), nullptr) : 0.0;
}

void checkWritten(double v)
{
    const std::string text = PlainDecimalText(v);
    const double read = plainNumber(text);
    if (text.find_first_not_of("-0123456789.") != std::string::npos || !std::isfinite(read)
        || PlainDecimalText(read) != text)
        std::abort();
}

// The line rules as written, one position and one key at a time.
Fields plainRead(std::string_view line, Fields f)
{
    if (line.find("CreateObject") == std::string_view::npos)
        return f;
    const std::size_t length = line.size();
    const auto sub = [&](std::size_t b, std::size_t e) { return std::string(b < e ? line.substr(b, e - b) : ""); };
    // The end search starts at the value's second character.
    const auto endBefore = [&](std::size_t start, auto isEnd) {
        if (start >= length)
            return length;
        std::size_t j = start + 1;
        while (j < length && !isEnd(line[j]))
            ++j;
        return j;
    };
    const auto numberEnd = [&](std::size_t s) { return endBefore(s, isLetter); };
    const auto number = [&](std::size_t s) { return plainNumber(sub(s, numberEnd(s))); };
    const auto integer = [&](int16_t& field, std::size_t s) {
        if (auto v = TryCInt(number(s)))
            field = *v;
    };
    const auto pair = [&](double& x, double& y, std::size_t s) {
        const std::size_t end = numberEnd(s);
        std::size_t valueStart = s;
        for (std::size_t j = s + 1; j < end; ++j) {
            if (line[j] == ';') {
                x = plainNumber(sub(valueStart, j));
                valueStart = j + 1;
            }
        }
        y = plainNumber(sub(valueStart, end));
    };
    const auto word = [&](std::size_t s) {
        if (s >= length || line[s] == ' ')
            return std::string();
        return sub(s, endBefore(s, [](char c) { return c == ' '; }));
    };
    std::optional<int16_t> n = 0;

    for (std::size_t i = 0; i < length; ++i) {
        const auto at = [&](std::string_view key) { return line.substr(i).starts_with(key); };
        if (at("pos="))
            pair(f.posX, f.posY, i + 4);
        if (at("dir="))
            f.direction = number(i + 4) * 180;
        if (at("type=")) {
            f.typeName = word(i + 5);
            f.typeNum = ObjectTypeTable::TypeNameToNum(f.typeName);
            f.radi = *ObjectTypeTable::TypeNumToRadi(f.typeNum);
        }
        if (at("script")) {
            const std::size_t s = i + 6;
            std::size_t j = s + 1;
            while (j < length && line[j] != '=' && line[j] != '"')
                ++j;
            std::string name = sub(s, std::min(j, length));
            if (j < length && line[j] == '=') {
                n = TryCInt(plainNumber(sub(s, j)));
                std::size_t k = j + 2;
                std::size_t e = k;
                while (e < length && line[e] != '"')
                    ++e;
                name = sub(k, e);
            }
            if (n && *n >= 0 && *n <= 10)
                f.scripts[static_cast<std::size_t>(*n)] = name;
        }
        if (at("power="))
            f.batPower = number(i + 6);
        if (at("range="))
            integer(f.range, i + 6);
        if (at("shield="))
            f.shield = number(i + 7);
        if (at("magnifyDamage="))
            f.magnifyDamage = number(i + 14);
        if (at("proxyActivate="))
            integer(f.proxyActivate, i + 14);
        if (at("proxyDistance="))
            f.proxyDistance = number(i + 14);
        if (at("selectable="))
            integer(f.selectable, i + 11);
        if (at("cmdline=")) {
            const std::size_t s = i + 8;
            const std::size_t e = numberEnd(s);
            f.cmdLine = e < length ? sub(s, e - 1) : sub(s, length);
        }
        if (at("h="))
            f.targetH = number(i + 2);
        if (at("run="))
            integer(f.run, i + 4);
        if (at("trainer="))
            integer(f.trainer, i + 8);
        if (at("clip="))
            integer(f.clip, i + 5);
        if (at("option="))
            integer(f.tOption, i + 7);
        if (at("camera=")) {
            const std::string w = word(i + 7);
            if (w == "BACK")
                f.cameraView = 0;
            else if (w == "ONBOARD")
                f.cameraView = 1;
        }
        if (at("cameraLock="))
            integer(f.cameraLock, i + 11);
        if (at("param="))
            pair(f.paramX, f.paramY, i + 6);
        if (at("reset="))
            integer(f.reset, i + 6);
        if (at("pyro="))
            f.pyro = word(i + 5);
        if (at("autoValue1="))
            integer(f.eggAutoValue1, i + 11);
        if (at("autoType=")) {
            const std::size_t s = i + 9;
            // The first character is the value's; only a blank there leaves it empty.
            f.eggAutoTypeName =
                (s < length && line[s] != ' ') ? sub(s, endBefore(s, [](char c) { return !isLetter(c); })) : "";
            f.eggAutoTypeNum = ObjectTypeTable::TypeNameToNum(f.eggAutoTypeName);
        }
        if (at("autoString=")) {
            const std::size_t s = i + 12;
            f.eggAutoString = sub(s, endBefore(s, [](char c) { return c == '"'; }));
        }
    }
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Most inputs get the command word, so that the keys behind it are read.
    std::string line(reinterpret_cast<const char*>(data), size);
    if (size > 0 && data[0] % 4 != 0)
        line.insert(0, "CreateObject ");

    VelkObject object;
    const Fields expected = plainRead(line, fieldsOf(object));
    object.InterprutLine(line);
    const Fields actual = fieldsOf(object);
    // NaN cannot come out of the number reading, so plain comparison holds.
    if (!(actual == expected))
        std::abort();

    for (const double v : { actual.posX, actual.posY, actual.direction / 180, actual.batPower, actual.shield,
             actual.magnifyDamage, actual.proxyDistance, actual.targetH, actual.paramX, actual.paramY })
        checkWritten(v);

    VelkObject again;
    again.InterprutLine(object.BuildLine());
    return 0;
}
