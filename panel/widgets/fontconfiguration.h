// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

// Called once the application is made, before the toolkit first lists its
// fonts. Where every amount of the money locale, and every other text of
// the panel, is drawn by the panel's own faces, fontconfig gets a
// configuration of the program's own: the system's rules (its conf.d) over
// the panel's faces and the desktop's default face alone, in the folders
// Debian's packages install them to. The toolkit then lists a few faces
// instead of every installed one, and draws exactly what it draws under the
// system's configuration. Nothing changes where an amount needs another
// face, where those faces are missing, where the platform theme the toolkit
// loaded takes the desktop's fonts from the desktop's settings, where the
// system's configuration gives the desktop's font another face for this
// user's language, or where the user chose a configuration
// (FONTCONFIG_FILE, FONTCONFIG_PATH, their own or the machine's local
// rules). True when the program's configuration is in use.
bool usePanelFontConfiguration();
