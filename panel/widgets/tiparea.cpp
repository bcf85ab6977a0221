// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/widgets/tiparea.h"

#include <QHelpEvent>
#include <QToolTip>

bool TipArea::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip || cursor().shape() != Qt::BitmapCursor)
        return QWidget::event(event);
    // The toolkit opens a tooltip a little below the pointer's hot spot: as
    // far below again as the picture reaches under it.
    const auto* help = static_cast<QHelpEvent*>(event);
    const int below = qCeil(cursor().pixmap().deviceIndependentSize().height() / 2);
    QToolTip::showText(help->globalPos() + QPoint(0, below), toolTip(), this);
    return true;
}
