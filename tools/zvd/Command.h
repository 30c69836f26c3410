#pragma once

#include <QStringList>
#include <QTextStream>

// A zvd command: the arguments after its name, the output stream; returns the exit status.
// Errors are thrown as zuva::Error and reported by main in one line.
using CommandFunction = int (*)(const QStringList &args, QTextStream &out);

struct Command
{
    const char *name;
    const char *usage; // the arguments, as shown by the usage text
    const char *what;
    int minArguments;
    int maxArguments;
    CommandFunction run;
};
