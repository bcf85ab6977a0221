// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QString>

// The pictures the program holds are read where they lie in its own file
// (see backgroundfile.h); every page of them once read counts in the
// program's memory from then on. These let go of such pages: the kernel
// reads them from the file again, should they be wanted again, and their
// content is the same.

// Lets go of the whole pages within `data`, when it lies in a read-only
// part of the program or of a library; leaves anything else alone, and
// does nothing where the system cannot do this.
void releasePages(QByteArrayView data);

// The same for every file under the resource folder `folder` (":/art").
void releaseResourcePages(const QString& folder);
