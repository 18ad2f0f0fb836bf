#pragma once

// The started editor with a map box of 400 x 300 pixels, real mouse events for
// the map box, and a look at the property grid the main window carries and at
// the exchange file it writes.

#include "mapview/frmTopo.h"
#include "platform/ControlContainer.h"
#include "platform/PictureBox.h"
#include "platform/ProfileText.h"
#include "scene/modPropCreateObject.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "tests/support/EditorFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>

#include <optional>
#include <string>

namespace scrivala::test {

class MapWindowFixture : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        Main();
        SetMapBox(400, 300);
    }

    void TearDown() override
    {
        // The test library remembers held buttons across tests.
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
        EditorFixture::TearDown();
    }

    static frmTopo& Topo() { return Forms::Topo(); }
    static PictureBox& Map() { return *Forms::Topo().picMap; }

    // Sizes the map window so that its map box measures width x height pixels.
    static void SetMapBox(int width, int height)
    {
        frmTopo& topo = Forms::Topo();
        auto* frame = qobject_cast<QMdiSubWindow*>(topo.parentWidget());
        frame->resize(width + 18 + frame->width() - topo.width(), height + 18 + frame->height() - topo.height());
        ASSERT_EQ(topo.picMap->size(), QSize(width, height));
    }

    static void Press(Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QTest::mousePress(&Map(), button, keys, at);
    }
    static void Release(Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QTest::mouseRelease(&Map(), button, keys, at);
    }
    // A movement of the pointer over the map box with the given buttons held.
    static void Move(QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(Map().mapToGlobal(at)), Qt::NoButton, held, keys);
        QApplication::sendEvent(&Map(), &move);
    }
    static void Drag(Qt::MouseButton button, QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Press(button, from, keys);
        Move(to, button, keys);
        Release(button, to, keys);
    }

    // The row texts of the main window's property grid.
    static std::string GridText(const char* box, int row)
    {
        const auto* edit = Forms::Main().PropMain->ControlWindow()->findChild<QLineEdit*>(
            QStringLiteral("%1_%2").arg(QLatin1String(box)).arg(row));
        return edit ? edit->text().toStdString() : std::string("(no row)");
    }
    static std::string GridName(int row) { return GridText("txtPropName", row); }
    static std::string GridValue(int row) { return GridText("txtPropValue", row); }

    ProfileText Exchange() const { return ProfileText(TempFolder::Read(PropMainFile())); }
    // The slot the grid shows, as the exchange file names it.
    std::optional<std::string> ShownIndex() const { return Exchange().Value("FileData", "ClassIndex"); }
};

} // namespace scrivala::test
