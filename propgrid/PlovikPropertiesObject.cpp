/*
 * Wraps a PlovikProperties widget as a reference-counted automation control. GetIdOfName and
 * Invoke work from the interface description, and call routes each member id to the grid. The
 * object holds a ServerLock for its lifetime. It passes colour-change notices and dialog requests
 * to whatever site SetSite last stored. mGrid is tested before every use, because the host's
 * window may have deleted the grid.
 */
#include "propgrid/PlovikPropertiesObject.h"

#include "platform/DispInvoke.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "propgrid/PlovikProperties.h"
#include "propgrid/ServerLock.h"

namespace scrivala {

namespace {

// Runs a member that reports failures as exceptions, and tells the host the way components do.
template <typename Fn>
HResult guarded(Fn&& fn)
{
    try {
        // Any exception, a ComError included, collapses into kFail here, so InitNew, Load and Save
        // report no detailed error.
        fn();
        return hr::kOk;
    } catch (const std::bad_alloc&) {
        return hr::kOutOfMemory;
    } catch (...) {
        return hr::kFail;
    }
}

} // namespace

PlovikPropertiesObject::PlovikPropertiesObject()
    : mGrid(new PlovikProperties)
{
    // Both lambdas read mSite when they run, not when they are made. Before a site is set, notices
    // go nowhere and the grid falls back to the platform's dialogs.
    mGrid->SetPropertyChangedNotice([this](std::string_view name) {
        if (mSite)
            mSite->OnPropertyChanged(name);
    });
    mGrid->SetDialogs([this]() -> DialogProvider* { return mSite ? mSite->Dialogs() : nullptr; });
    ServerLock::Lock();
}

PlovikPropertiesObject::~PlovikPropertiesObject()
{
    // Unless the host's window took the grid with it.
    delete mGrid.data();
    ServerLock::Unlock();
}

HResult PlovikPropertiesObject::QueryInterface(const Guid& iid, void** object)
{
    if (!object)
        return hr::kPointer;
    // The base, dispatch and grid-specific iids all give the Dispatch pointer; only Control gets
    // its own.
    if (iid == ComObject::kIid || iid == Dispatch::kIid || iid == kIidPlovikProperties)
        *object = static_cast<Dispatch*>(this);
    else if (iid == Control::kIid)
        *object = static_cast<Control*>(this);
    else {
        *object = nullptr;
        return hr::kNoInterface;
    }
    AddRef();
    return hr::kOk;
}

uint32_t PlovikPropertiesObject::AddRef()
{
    return ++mRefs;
}

uint32_t PlovikPropertiesObject::Release()
{
    const uint32_t left = --mRefs;
    if (left == 0)
        delete this;
    return left;
}

const InterfaceInfo* PlovikPropertiesObject::GetTypeInfo()
{
    return &PlovikPropertiesInterface();
}

HResult PlovikPropertiesObject::GetIdOfName(std::string_view name, DispId* id)
{
    return DispGetIdOfName(PlovikPropertiesInterface(), name, id);
}

HResult PlovikPropertiesObject::Invoke(DispId id, InvokeKind kind, std::span<Variant> args, Variant* result,
                                       ErrorInfo* error)
{
    // kind is captured so that call can tell a property put from a get for the same member id.
    return DispInvoke(PlovikPropertiesInterface(), "Properties", id, kind, args, result, error,
                      [this, kind](const MemberInfo& member, std::span<Variant> converted) {
                          return call(member.id, kind, converted);
                      });
}

Variant PlovikPropertiesObject::call(DispId id, InvokeKind kind, std::span<Variant> args)
{
    // Every member fails with error 398 once the grid is gone.
    if (!mGrid)
        throw ComError::Raised(398, "Client site not available");
    PlovikProperties& grid = *mGrid;
    const bool put = kind == InvokeKind::PropertyPut;
    switch (id) {
    case dispidSetINI:
        grid.SetINI(args[0].ToText(), args[1].ToText(), args[2].ToText());
        return {};
    case dispidResetProps:
        grid.ResetProps();
        return {};
    case dispidSetScroler:
        grid.SetScroler();
        return {};
    case dispidUpdateProps:
        grid.UpdateProps();
        return {};
    case dispidLoadData: {
        std::optional<std::string> hot;
        // A missing sixth argument leaves hot empty, so LoadData gets no preselection rather than
        // an empty text.
        if (!args[5].IsMissing())
            hot = args[5].ToText();
        return grid.LoadData(args[0].ToText(), args[1].ToInt16(), args[2].ToText(), args[3].ToInt16(),
                             args[4].ToInt16(), hot);
    }
    case dispidUnrecordedRows:
        return grid.UnrecordedRows();
    case dispidTitalBackColor:
        // A put sets the colour first; both put and get then return the current value as signed 32
        // bits, so kDefaultColor, with its high bit set, comes back negative.
        if (put)
            grid.TitalBackColor(static_cast<uint32_t>(args[0].ToInt32()));
        return static_cast<int32_t>(grid.TitalBackColor());
    case dispidValueBackColor:
        if (put)
            grid.ValueBackColor(static_cast<uint32_t>(args[0].ToInt32()));
        return static_cast<int32_t>(grid.ValueBackColor());
    default:
        // An id the switch does not handle becomes kMemberNotFound.
        throw ComError::FromResult(hr::kMemberNotFound);
    }
}

void* PlovikPropertiesObject::Window()
{
    // The host embeds the grid through this QWidget pointer.
    return static_cast<QWidget*>(mGrid.data());
}

HResult PlovikPropertiesObject::SetSite(ControlSite* site)
{
    mSite = site;
    return hr::kOk;
}

HResult PlovikPropertiesObject::InitNew()
{
    // InitNew, Load and Save return kUnexpected without a grid, and otherwise run the grid's
    // handler under guarded.
    if (!mGrid)
        return hr::kUnexpected;
    return guarded([&] { mGrid->UserControl_InitProperties(); });
}

HResult PlovikPropertiesObject::Load(PropertyBag& bag)
{
    if (!mGrid)
        return hr::kUnexpected;
    return guarded([&] { mGrid->UserControl_ReadProperties(bag); });
}

HResult PlovikPropertiesObject::Save(PropertyBag& bag)
{
    if (!mGrid)
        return hr::kUnexpected;
    return guarded([&] { mGrid->UserControl_WriteProperties(bag); });
}

} // namespace scrivala
