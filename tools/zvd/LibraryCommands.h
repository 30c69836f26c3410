#pragma once

#include <QStringList>
#include <QTextStream>

int zvdPack(const QStringList &args, QTextStream &out);
int zvdUnpack(const QStringList &args, QTextStream &out);
int zvdList(const QStringList &args, QTextStream &out);
int zvdVersion(const QStringList &args, QTextStream &out);
int zvdTree(const QStringList &args, QTextStream &out);
