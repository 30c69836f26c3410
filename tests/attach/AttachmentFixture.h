/*
 * Builds, for the attachment tests, a packed document file whose chapter holds voice, note card,
 * material and guide attachments, and points the opener used for files at a small shell script.
 * The constructor first sets three environment variables through ScopedEnv, then writes the
 * script, fills a TestLibrary through LibraryWriter and packs it into book.zvd. The script appends
 * each path it is handed to a log, which opened() reads back, so a test can see which files were
 * given to the opener. The kept row ids let tests pick out the root, the chapter, the recording
 * and the first material.
 */
#pragma once

#include "common/PackedForm.h"
#include "store/LibraryWriter.h"
#include "support/ScopedEnv.h"
#include "support/TestLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// A document file "书" (folder 1) whose chapter carries every kind of attachment, and an opener
// program that writes down what it was handed: the desktop's opener as the tests see it.
struct AttachmentFixture
{
    using Kind = zuva::LibraryWriter::AttachmentKind;

    // These initializers call dir.filePath, which works only because dir is declared above tmp,
    // opener and log and so is constructed before them; moving the fields would use a directory
    // that does not exist yet.
    AttachmentFixture()
        : tmp("TMPDIR", dir.filePath("tmp").toLocal8Bit())
        , opener("ZUVA_OPENER", dir.filePath("opener.sh").toLocal8Bit())
        , log("ZUVA_TEST_OPENED", dir.filePath("opened.log").toLocal8Bit())
    {
        QDir().mkdir(dir.filePath("tmp"));
        // The script uses printf '%s\n' rather than echo, so a path that starts with a dash or
        // holds backslashes lands in the log exactly as given.
        QFile script(dir.filePath("opener.sh"));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$ZUVA_TEST_OPENED\"\n");
        script.close();
        // The owner's execute bit is what lets the script be run as the opener.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        TestLibrary lib;
        zuva::LibraryWriter w(lib.db);
        const qint64 folder = w.addFolder(0, "根");
        const zuva::LibraryWriter::Document book {"书", folder};
        root = w.addSection(book, {.caption = "书"});
        chapter = w.addSection(book, {.pid = root, .order = 1, .caption = "第一章"});
        // The recording comes in first; the list shows it after the cards all the same.
        voice = w.addAttachment(chapter,
                                {.kind = Kind::Voice,
                                 .name = "录音 1.wav",
                                 .content = "RIFF-voice",
                                 .flag = "2",
                                 .index = 4});
        // The two cards go in with 乙卡 ahead of 甲卡, so the list's input order and its name order
        // differ and a test can tell which one is in use.
        w.addAttachment(chapter, {.kind = Kind::NoteCard, .name = "乙卡", .content = rtf});
        w.addAttachment(chapter, {.kind = Kind::NoteCard, .name = "甲卡", .content = rtf});
        // This name holds a parent-folder part and a quote, so tests can see how such a name is
        // turned into a file that is handed to the opener.
        material = w.addAttachment(chapter,
                                   {.kind = Kind::Material,
                                    .name = "../O'Brien.txt",
                                    .content = "material one",
                                    .flag = "2"});
        w.addAttachment(
            chapter,
            {.kind = Kind::Material, .name = "二.txt", .content = "material two", .flag = "2"});
        // The two text guides differ only in flag1, "1" and "2"; the third guide has flag "2" and
        // holds file bytes rather than RTF.
        w.addAttachment(chapter,
                        {.kind = Kind::Guide, .name = "用户指南", .content = rtf, .flag1 = "1"});
        w.addAttachment(chapter,
                        {.kind = Kind::Guide, .name = "系统指南", .content = rtf, .flag1 = "2"});
        w.addAttachment(chapter,
                        {.kind = Kind::Guide,
                         .name = "文件指南.pdf",
                         .content = "%PDF-guide",
                         .flag = "2",
                         .flag1 = "2"});
        w.setConfig(-1, {});
        // The library is closed before PackFile reads it from lib.path.
        lib.db.close();
        file = dir.filePath("book.zvd");
        zuva::PackFile(lib.path, file);
    }

    // Returns one entry per call of the opener, in call order; before anything has been opened the
    // log does not exist and the list is empty.
    QStringList opened() const
    {
        QFile f(dir.filePath("opened.log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Shared as the minimal RTF body of every card and text guide.
    static inline const QByteArray rtf = "{\\rtf1\\ansi card}";
    QTemporaryDir dir;
    ScopedEnv tmp;
    ScopedEnv opener;
    ScopedEnv log;
    QString file;
    qint64 root = 0, chapter = 0, voice = 0, material = 0;
};
