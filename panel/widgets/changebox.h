// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QLineEdit>

// The change box: read-only, right-aligned on every screen and in every
// language, and showing its whole text. Each new text is shown in the
// largest font, no larger than the one it was made with, in which all of it
// fits: an amount is never cut short. It stands on the same line whatever
// faces draw its characters. Unlike a line edit's, its text is not
// all selected when Tab brings the focus in: a screen reader would say the
// amount twice on the way in, once as selected, and "Text unselected" on
// the way out. Where the window system cannot say where the window lies,
// its context menu opens inside the window, upwards near its bottom edge.
class ChangeBox : public QLineEdit {
public:
    ChangeBox(const QFont& font, QWidget* parent);

    // Pixels the text may take across, inside the frame and margins.
    int textRoom() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void fit();
    void holdLine();
    QRect contents() const;

    QFont m_font;
};
