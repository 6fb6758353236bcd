#pragma once

// The program's formats are fixed: dates dd/MM/yyyy and Brazilian numbers,
// whatever the desktop uses. These three keep their place at the start and
// the ends of a run, but act on this process's default locale only; the
// system's and the desktop's settings are never touched.
namespace quorvel {

// Remembers the process's default locale, once per run (a second call
// before Restaura_Regional keeps the first one).
void Salva_Regional();
// Makes Brazilian Portuguese the process's default locale.
void Ajusta_Regional();
// Gives back the default locale saved by Salva_Regional; without one it
// leaves the locale as it is.
void Restaura_Regional();

}  // namespace quorvel
