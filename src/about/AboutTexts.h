#pragma once

#include <QString>

namespace zuva::AboutTexts {

// The about box's texts, each kept as a scrambled literal of its own (scramble() makes them) and
// turned back into text when asked.
QString title(); // Label7
QString version(); // Label2
QString maker(); // Label6
QString purpose(); // Label4
QString contact(); // Label1
QString partnerSite(); // Label10
QString homeSite(); // Label3
QString contactTarget(); // what Label1 opens: its own literal, not Label1's text

// The links' targets that are no hidden text.
QString partnerUrl();
QString homeUrl();
QString downloadUrl();

} // namespace zuva::AboutTexts
