#pragma once

// The component object around one grid control: the automation interface
// _PlovikProperties that the host calls by dispatch identifier, and the Control
// interface through which the host embeds the grid's window, persists its
// colours and offers its dialogs.

#include "platform/Component.h"

#include <QPointer>

namespace scrivala {

class PlovikProperties;

class PlovikPropertiesObject final : public Dispatch, public Control {
public:
    // Needs a running QApplication.
    PlovikPropertiesObject();

    HResult QueryInterface(const Guid& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    const InterfaceInfo* GetTypeInfo() override;
    HResult GetIdOfName(std::string_view name, DispId* id) override;
    HResult Invoke(DispId id, InvokeKind kind, std::span<Variant> args, Variant* result, ErrorInfo* error) override;

    void* Window() override;
    HResult SetSite(ControlSite* site) override;
    HResult InitNew() override;
    HResult Load(PropertyBag& bag) override;
    HResult Save(PropertyBag& bag) override;

private:
    ~PlovikPropertiesObject();
    Variant call(DispId id, InvokeKind kind, std::span<Variant> args);

    uint32_t mRefs = 0;
    QPointer<PlovikProperties> mGrid;
    ControlSite* mSite = nullptr;
};

} // namespace scrivala
