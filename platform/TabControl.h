#pragma once

#include <QWidget>

class QStackedWidget;

namespace scrivala {

class TabStripControl;

// A tabbed panel: a wrapping strip of tabs along the top and, framed below it,
// the page of the selected tab. When the strip needs more rows the pages move
// down.
class TabControl : public QWidget {
    Q_OBJECT

public:
    explicit TabControl(QWidget* parent = nullptr);
    ~TabControl() override;

    // Adds a page with its tab at the end and returns its index, from 0. The
    // first page added is the one shown.
    int addTab(QWidget* page, const QString& caption);
    int count() const;
    QString tabText(int index) const;
    QWidget* widget(int index) const;

    int currentIndex() const;
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget* page);

    TabStripControl* tabStrip() const { return strip_; }
    // The area that holds the pages, in the panel's coordinates.
    QRect pageRect() const;

signals:
    void currentChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPages();

    TabStripControl* strip_;
    QStackedWidget* pages_;
};

} // namespace scrivala
