#pragma once

#include <QWidget>

#include <string>

class QPushButton;

namespace scrivala {

class Text8Edit;

// The output window, "Output!!!": Build Script appends the scene's script to its
// text box, where the user may edit it, turn commas into points and copy it all
// to the clipboard. The text lives as long as the window is loaded: closing the
// window drops it. Modeless, one instance, reached through Forms::Output().
class frmOutput : public QWidget {
    Q_OBJECT

public:
    frmOutput();
    ~frmOutput() override;

    bool IsLoaded() const { return loaded_; }
    // Starts again in the design state with an empty text, unless loaded.
    void Load();
    // Loads when needed and shows the window in front, without blocking the others.
    void Show();
    void Unload();

    // The text of txtOutput in 8-bit text, its lines ending in CR LF.
    std::string Text() const;
    void Text(const std::string& text);

    void cmdCommaFix_Click();
    void Command1_Click();
    void Form_Resize();

    QPushButton* Command1 = nullptr;
    QPushButton* cmdCommaFix = nullptr;
    Text8Edit* txtOutput = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool loaded_ = false;
};

} // namespace scrivala
