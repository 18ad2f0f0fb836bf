/*
 * Hosts a single control. Create first drops any earlier control. It then makes the new one
 * through the loader, checks that it offers the Control interface, sites it, and loads or
 * initialises its properties. Only after all of that does it embed the control's window and keep
 * it. Destroy undoes these steps and lets the loader free libraries no longer in use. The control
 * reports property changes through the site, which sets the flag that a successful SaveProperties
 * clears.
 */
#include "platform/ControlContainer.h"

#include <QVBoxLayout>

namespace scrivala {

ControlContainer::ControlContainer(QWidget* parent)
    : QWidget(parent)
{
    // Zero margins and spacing let the one embedded window fill the whole container.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

ControlContainer::~ControlContainer()
{
    Destroy();
}

void ControlContainer::Create(std::string_view progId, const MemoryPropertyBag* saved, const ComponentLoader& loader)
{
    Destroy();
    AutomationObject object(loader.CreateObject(progId));
    ComPtr<Control> control = object.Ptr().As<Control>();
    if (!control)
        throw ComError::FromResult(hr::kNoInterface);

    // The site is set before Load or InitNew so that calls the control makes while loading reach
    // this container; any change reported then is cleared at the end.
    control->SetSite(this);
    HResult loaded = hr::kOk;
    if (saved) {
        // Load reads a copy, so the caller's const bag stays as it was.
        MemoryPropertyBag bag = *saved;
        loaded = control->Load(bag);
    } else {
        loaded = control->InitNew();
    }
    if (Failed(loaded)) {
        // The site is withdrawn before throwing; object and control are still locals, so they are
        // released and the container stays empty after the Destroy above.
        control->SetSite(nullptr);
        throw ComError::FromResult(loaded);
    }
    if (auto* window = static_cast<QWidget*>(control->Window()))
        layout()->addWidget(window);
    // Members take ownership only once every step has succeeded.
    mObject = std::move(object);
    mControl = std::move(control);
    mPropertiesChanged = false;
}

void ControlContainer::Destroy()
{
    // With nothing held this returns at once, so calling Destroy again, or the destructor after
    // it, does nothing.
    if (!mControl)
        return;
    // The control deletes its own window; take it out of the layout first.
    if (auto* window = static_cast<QWidget*>(mControl->Window())) {
        layout()->removeWidget(window);
        window->setParent(nullptr);
    }
    mControl->SetSite(nullptr);
    mControl.reset();
    mObject = AutomationObject();
    // Runs after the last references here are dropped, so the control's library can be unloaded.
    ComponentLoader::FreeUnusedLibraries();
}

QWidget* ControlContainer::ControlWindow() const
{
    return mControl ? static_cast<QWidget*>(mControl->Window()) : nullptr;
}

MemoryPropertyBag ControlContainer::SaveProperties()
{
    MemoryPropertyBag bag;
    if (mControl && Succeeded(mControl->Save(bag)))
        mPropertiesChanged = false;
    return bag;
}

void ControlContainer::OnPropertyChanged(std::string_view)
{
    mPropertiesChanged = true;
}

} // namespace scrivala
