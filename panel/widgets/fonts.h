// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "panel/art/layout.h"

#include <QFont>
#include <QStringList>

// The families the panel asks for in `face`, in order of preference: the
// faces it was drawn for, then their nearest equivalents.
QStringList fontFamilies(FontFace face);

// The bold font of `face` at `points` (sized for 96 dots per inch). The
// fixed-pitch face is made small enough for `columns` characters to fit in
// `width` pixels.
QFont panelFont(FontFace face, double points, int columns = 0, int width = 0);

// `font`, made smaller where needed for the whole of `text` to take at most
// `width` pixels across.
QFont fittedFont(QFont font, const QString& text, int width);
