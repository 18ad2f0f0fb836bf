#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace scrivala {

// One object of the scene: its type, position in game metres, heading and the
// type-dependent options its CreateObject line can carry. The setters are the one
// place where option values are clamped, normalised and rounded to two decimals;
// BuildLine and InterprutLine work on the stored fields directly.
//
// Calls outside the documented ranges are refused quietly: a Scripts offset
// outside 0 to 10, a NameList index outside 0 to 34 and a List slot outside
// 0 to 36 read as empty text and set nothing; a List text that gives no 16-bit
// number for an integer slot sets nothing.
class VelkObject {
public:
    static constexpr int16_t kScriptCount = 11; // offsets 0 to 10; 0 is kept but never written
    static constexpr int16_t kNameCount = 35;
    static constexpr int16_t kListCount = 37;
    static constexpr double kNoParam = 32767; // ParamX and ParamY unset

    VelkObject() = default;

    std::string NameList(int16_t Index) const;

    // The options as 37 text slots, through which objects are copied; a set goes
    // through the option's own setter.
    std::string List(int16_t NameIndex) const;
    void List(int16_t NameIndex, const std::string& text);

    float Radi() const { return radi_; }

    double PosX() const { return posX_; }
    void PosX(double v) { posX_ = v; }
    double PosY() const { return posY_; }
    void PosY(double v) { posY_ = v; }
    // The heading in degrees; stored as half-turns from 0.00 to 2.00 in steps of 0.01.
    double Direction() const { return direction_ * 180.0; }
    void Direction(double degrees);
    // Sets the keyword and the radius from the table. A number without a keyword
    // (no entry, or outside 0 to 1000) is kept with an empty keyword and radius 0.
    int16_t TypeNum() const { return typeNum_; }
    void TypeNum(int16_t v);
    // Sets the number and the radius from the table; an unknown keyword gives 0 and 0.
    const std::string& TypeName() const { return typeName_; }
    void TypeName(const std::string& v);
    std::string Scripts(int16_t Offset) const;
    void Scripts(int16_t Offset, const std::string& v);
    double BatPower() const { return batPower_; }
    void BatPower(double v);
    int16_t Range() const { return range_; }
    void Range(int16_t v);
    double Shield() const { return shield_; }
    void Shield(double v);
    double MagnifyDamage() const { return magnifyDamage_; }
    void MagnifyDamage(double v);
    int16_t ProxyActivate() const { return proxyActivate_; }
    void ProxyActivate(int16_t v);
    double ProxyDistance() const { return proxyDistance_; }
    void ProxyDistance(double v);
    int16_t Selectable() const { return selectable_; }
    void Selectable(int16_t v);
    const std::string& cmdLine() const { return cmdLine_; }
    void cmdLine(const std::string& v) { cmdLine_ = v; }
    double TargetH() const { return targetH_; }
    void TargetH(double v);
    int16_t Run() const { return run_; }
    void Run(int16_t v) { run_ = v; }
    int16_t Trainer() const { return trainer_; }
    void Trainer(int16_t v);
    int16_t Clip() const { return clip_; }
    void Clip(int16_t v);
    int16_t tOption() const { return tOption_; }
    void tOption(int16_t v) { tOption_ = v; }
    int16_t CameraView() const { return cameraView_; }
    void CameraView(int16_t v);
    int16_t CameraLock() const { return cameraLock_; }
    void CameraLock(int16_t v);
    double ParamX() const { return paramX_; }
    void ParamX(double v);
    double ParamY() const { return paramY_; }
    void ParamY(double v);
    int16_t Reset() const { return reset_; }
    void Reset(int16_t v);
    const std::string& Pyro() const { return pyro_; }
    void Pyro(const std::string& v) { pyro_ = v; }
    const std::string& ImageList() const { return imageList_; }
    void ImageList(const std::string& v) { imageList_ = v; }
    int16_t ImageIndex() const { return imageIndex_; }
    void ImageIndex(int16_t v) { imageIndex_ = v; }
    int16_t EggAutoValue1() const { return eggAutoValue1_; }
    void EggAutoValue1(int16_t v);
    // Sets the keyword from the table (empty for a number without one).
    int16_t EggAutoTypeNum() const { return eggAutoTypeNum_; }
    void EggAutoTypeNum(int16_t v);
    // Sets the number from the table (0 for an unknown keyword).
    const std::string& EggAutoTypeName() const { return eggAutoTypeName_; }
    void EggAutoTypeName(const std::string& v);
    const std::string& EggAutoString() const { return eggAutoString_; }
    void EggAutoString(const std::string& v) { eggAutoString_ = v; }

    // The object's CreateObject line, without line end.
    std::string BuildLine() const;
    // Reads a CreateObject line into the object: every key found anywhere in the
    // line sets its field directly, the last occurrence winning; fields the line
    // does not name keep their values. A line without "CreateObject" changes nothing.
    void InterprutLine(std::string_view strSource);

    // Returns the scene options to their defaults; Radi, Scripts(0), ImageList and
    // ImageIndex stay, and Pyro becomes empty.
    void ResetAll();

private:
    float radi_ = 0;
    double posX_ = 0;
    double posY_ = 0;
    double direction_ = 0; // half-turns
    int16_t typeNum_ = 0;
    std::string typeName_;
    std::array<std::string, kScriptCount> scripts_;
    double batPower_ = 1;
    int16_t range_ = 30;
    double shield_ = 1;
    double magnifyDamage_ = 1;
    int16_t proxyActivate_ = 0;
    double proxyDistance_ = 20;
    int16_t selectable_ = 1;
    std::string cmdLine_;
    double targetH_ = 0;
    int16_t run_ = 0;
    int16_t trainer_ = 0;
    int16_t clip_ = 1;
    int16_t tOption_ = 0;
    int16_t cameraView_ = -1;
    int16_t cameraLock_ = 0;
    double paramX_ = kNoParam;
    double paramY_ = kNoParam;
    int16_t reset_ = 0;
    std::string pyro_ = "WIN";
    std::string imageList_;
    int16_t imageIndex_ = 0;
    int16_t eggAutoValue1_ = 20;
    int16_t eggAutoTypeNum_ = 0;
    std::string eggAutoTypeName_;
    std::string eggAutoString_;
};

// The object's getters and setters by kind of value, for tables that read and
// write its fields by name.
using IntGet = int16_t (VelkObject::*)() const;
using IntSet = void (VelkObject::*)(int16_t);
using DecGet = double (VelkObject::*)() const;
using DecSet = void (VelkObject::*)(double);
using TextGet = const std::string& (VelkObject::*)() const;
using TextSet = void (VelkObject::*)(const std::string&);

} // namespace scrivala
