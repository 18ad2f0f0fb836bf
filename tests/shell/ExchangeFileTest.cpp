// The exchange file between the editor and its property grid, through the real
// main window and grid: each editor has its own, an old one in the program
// folder plays no part, Update Object and Delete Object act only on the object
// the editor showed, values the grid could not record are kept and named, a file
// that cannot be written leaves the object as it was, and blanks at the ends of
// values survive. Every editor here starts with an exchange file of an earlier
// run in its program folder.

#include "platform/LibraryTrial.h"
#include "platform/ProfileText.h"
#include "scene/VelkObject.h"
#include "scene/modPropCreateObject.h"
#include "shell/modSceneCommands.h"
#include "tests/mapview/MapWindowFixture.h"
#include "tests/support/ChildQProcess.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Unprivileged.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace scrivala {
namespace {

namespace fs = std::filesystem;

// What an earlier run of the editor left in the program folder: object 1 shown,
// as a Portico somewhere else with a script.
constexpr const char* kOldExchangeFile = "[FileData]\r\nClassType=CreateObject\r\nClassIndex=1\r\n"
                                         "[Properties]\r\nType=Portico\r\nPosition=-200;150\r\nDirection=45\r\n"
                                         "Run=7\r\nScript1=old.txt\r\n";

class ExchangeFile : public test::MapWindowFixture {
protected:
    void SetUp() override
    {
        program.Write("PropMain.ini", kOldExchangeFile);
        MapWindowFixture::SetUp();
    }

    static frmMain& MainWindow() { return Forms::Main(); }

    // Load Scene File with a file holding `lines`.
    void LoadScene(const std::string& lines)
    {
        dialogs.files.push_back(current.Write("mission.txt", lines));
        MainWindow().mnuLoadScene_Click();
    }

    // Shows object `index` in the grid, as a selection on the map does.
    static void ShowInGrid(int16_t index) { ShowCreateObjectProps(MainWindow().PropMain->Object(), index); }

    static void PressUpdate() { QTest::mouseClick(MainWindow().cmdUpdate, Qt::LeftButton); }
    static void PressDelete() { QTest::mouseClick(MainWindow().cmdKillObj, Qt::LeftButton); }

    // The value box of the grid row with that name.
    static QLineEdit* ValueBox(const std::string& name)
    {
        for (int row = 0; row < 30; ++row)
            if (GridName(row) == name)
                return MainWindow().PropMain->ControlWindow()->findChild<QLineEdit*>(
                    QStringLiteral("txtPropValue_%1").arg(row));
        return nullptr;
    }

    // The user replaces a row's value (tabs cannot be typed into a box: they move the focus).
    static void Enter(const std::string& row, const std::string& text)
    {
        QLineEdit* box = ValueBox(row);
        ASSERT_NE(box, nullptr) << row;
        box->setText(QString::fromLatin1(text));
    }

    // The grid's rows, name to value.
    static std::map<std::string, std::string> Rows()
    {
        std::map<std::string, std::string> rows;
        for (int row = 0; row < 30; ++row)
            if (!GridName(row).empty())
                rows[GridName(row)] = GridValue(row);
        return rows;
    }

    // The rows the object shows, as the grid shows them.
    static std::map<std::string, std::string> RowsOf(const VelkObject& object)
    {
        std::map<std::string, std::string> rows;
        for (const PropRow& row : CreateObjectRows(object))
            rows[row.Label] = row.Value;
        return rows;
    }

    static std::string KeptRowsWarning(const std::vector<std::string>& rows)
    {
        std::string prompt = "These properties could not take the values typed and keep the ones they had:";
        for (const std::string& row : rows)
            prompt += "\r\n" + row;
        return prompt;
    }

    static std::string NotChangedWarning(const std::string& reason)
    {
        return "The object was not changed: the property grid could not record the object in its exchange file \""
            + PropMainFile() + "\": " + reason + ".";
    }

    // Changes this editor's exchange file behind the grid's back.
    static void EditExchange(const std::function<void(ProfileText&)>& edit)
    {
        ProfileText text(test::TempFolder::Read(PropMainFile()));
        edit(text);
        std::ofstream(PropMainFile(), std::ios::binary | std::ios::trunc) << text.Text();
    }

    // A copy of the editor peer beside a copy of the grid library and of the
    // program that tries it in `folder`, which is then its program folder.
    static std::string CopyPeer(const fs::path& folder)
    {
        const std::string bin = std::getenv("SCRIVALA_BIN_DIR");
        return test::CopyForOtherUsers(folder,
            { SCRIVALA_EDITOR_PEER, bin + "/libPlovikProperties.so", bin + "/" + kLibraryTrialProgramName });
    }

    // Folders the unprivileged user may enter and read.
    static constexpr fs::perms kReachable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
        | fs::perms::others_read | fs::perms::others_exec;

    // A program folder "program" in `folder`, both open to the unprivileged user
    // only for reading, holding a copy of the editor peer (CopyPeer), whose path
    // goes to `peer`. The program folder is left writable until the caller is done
    // putting files in it and takes it to kReachable.
    static fs::path InstallPeerForNobody(const test::TempFolder& folder, std::string& peer)
    {
        fs::permissions(folder.Path(), kReachable);
        const fs::path installed = folder.Path() / "program";
        fs::create_directory(installed);
        peer = CopyPeer(installed);
        return installed;
    }

    // The lines of the peer's output that begin with `prefix`, without it.
    static std::vector<std::string> Printed(const std::string& output, const std::string& prefix)
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < output.size()) {
            std::size_t end = output.find('\n', start);
            if (end == std::string::npos)
                end = output.size();
            const std::string line = output.substr(start, end - start);
            if (line.starts_with(prefix))
                lines.push_back(line.substr(prefix.size()));
            start = end + 1;
        }
        return lines;
    }

    // The home, temporary and runtime folders of the unprivileged user in `folder`,
    // the runtime folder its own as the system makes it.
    struct UserFolders {
        fs::path home;
        fs::path temp;
        fs::path runtime;
    };
    static void MakeUserFolders(const test::TempFolder& folder, UserFolders& made)
    {
        made = { folder.Path() / "home", folder.Path() / "tmp", folder.Path() / "runtime" };
        for (const fs::path& dir : { made.home, made.temp, made.runtime })
            fs::create_directory(dir);
        fs::permissions(made.home, fs::perms::all);
        fs::permissions(made.temp, fs::perms::all | fs::perms::sticky_bit);
        fs::permissions(made.runtime, fs::perms::owner_all);
        if (test::DropsPrivileges()) {
            ASSERT_EQ(::chown(made.runtime.c_str(), test::kUnprivilegedUid, test::kUnprivilegedGid), 0);
        }
    }

    // A scene file "bot.txt" in `folder` of the one line, which everyone may read.
    static std::string WriteSceneForAll(const test::TempFolder& folder, const std::string& line)
    {
        const std::string scene = folder.Write("bot.txt", line + "\r\n");
        fs::permissions(
            scene, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        return scene;
    }

    // The environment of a peer run by another user: its home, runtime and
    // temporary folders, the offscreen platform, and the sanitizers' and locale's
    // settings of the tests.
    static std::vector<std::string> PeerEnvironment(const fs::path& home, const fs::path& runtime, const fs::path& temp)
    {
        std::vector<std::string> env = { "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
            "XDG_RUNTIME_DIR=" + runtime.string(), "TMPDIR=" + temp.string(), "QT_QPA_PLATFORM=offscreen",
            "PATH=/usr/bin:/bin" };
        for (const char* name : { "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "LANG", "LC_ALL" })
            if (const char* value = std::getenv(name))
                env.push_back(std::string(name) + "=" + value);
        return env;
    }

    static std::string PeerExchangeFile(const std::string& output)
    {
        const std::vector<std::string> paths = Printed(output, "exchange at ");
        return paths.size() == 1 ? paths[0] : std::string();
    }
};

// The buttons do nothing while the grid shows no object: after start-up, a
// scene load, a delete and Reset Objects, whatever the old file names.
TEST_F(ExchangeFile, AnOldExchangeFileInTheProgramFolderPlaysNoPart)
{
    const std::string exchange = PropMainFile();
    EXPECT_EQ(fs::path(exchange).parent_path(), runtime.Path());
    EXPECT_EQ(fs::file_size(exchange), 0u) << "the editor starts with an empty exchange file";
    const std::string scene = "CreateObject pos=10;20 dir=0 type=WheeledShooter run=2\r\n"
                              "CreateObject pos=30;40 dir=0.5 type=Mine\r\n";
    const auto pressBoth = [](const char* after) {
        const std::string before = BuildScript();
        const int16_t count = gObjCount;
        PressUpdate();
        PressDelete();
        EXPECT_EQ(BuildScript(), before) << after;
        EXPECT_EQ(gObjCount, count) << after;
    };

    pressBoth("start-up");
    LoadScene(scene);
    ASSERT_EQ(gObjCount, 2);
    pressBoth("a scene load");

    // Shown without an edit, the object stays as it is: no old script comes in.
    const std::string script = BuildScript();
    ShowInGrid(1);
    PressUpdate();
    EXPECT_EQ(BuildScript(), script);

    ShowInGrid(2);
    PressDelete();
    ASSERT_EQ(gObjCount, 1);
    EXPECT_EQ(gObjects(1).TypeName(), "WheeledShooter");
    pressBoth("a delete");

    ShowInGrid(1);
    dialogs.answers.push_back(vbYes);
    MainWindow().tbrMain_ButtonClick(12);
    ASSERT_EQ(gObjCount, 0);
    LoadScene(scene);
    ASSERT_EQ(gObjCount, 2);
    pressBoth("Reset Objects and a scene load");

    EXPECT_TRUE(dialogs.boxes.size() == 1 && dialogs.boxes[0].title == "Reset Objects");
    EXPECT_EQ(test::TempFolder::Read(program.File("PropMain.ini")), kOldExchangeFile);
    EXPECT_TRUE(fs::exists(exchange));
    Forms::DestroyAll();
    EXPECT_FALSE(fs::exists(exchange)) << "the exchange file goes with the editor";
    EXPECT_TRUE(fs::is_empty(runtime.Path()));
}

// A second editor, a process of its own started from the same program folder
// with the same runtime folder, shows a Portico while this editor shows and
// edits its object 2. Two processes, because two editors in one process would
// share one grid library and the exchange file it writes through.
TEST_F(ExchangeFile, TwoEditorsStartedFromOneProgramFolderKeepToTheirOwnObjects)
{
    LoadScene("CreateObject pos=10;20 dir=0 type=Mine\r\nCreateObject pos=30;40 dir=0 type=Mine\r\n");
    const std::string firstLine = gObjects(1).BuildLine();
    ShowInGrid(2);
    Enter("Position", "55;66");

    const std::string portico = current.Write("portico.txt", "CreateObject pos=-5;-6 dir=1 type=Portico run=4\r\n");
    QProcess other;
    test::EndWithThisProcess(other);
    other.setProgram(QString::fromStdString(CopyPeer(program.Path())));
    other.setArguments({ QString::fromStdString("scene:" + portico), QStringLiteral("show:1"), QStringLiteral("print"),
        QStringLiteral("wait") });
    other.start();
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (output.find("waiting\n") == std::string::npos && std::chrono::steady_clock::now() < deadline
        && other.state() != QProcess::NotRunning) {
        other.waitForReadyRead(200);
        output += other.readAllStandardOutput().toStdString();
    }
    ASSERT_NE(output.find("waiting\n"), std::string::npos) << output << other.readAllStandardError().toStdString();
    const std::string otherExchange = PeerExchangeFile(output);
    EXPECT_EQ(fs::path(otherExchange).parent_path(), runtime.Path());
    EXPECT_NE(otherExchange, PropMainFile());
    EXPECT_EQ(ProfileText(test::TempFolder::Read(otherExchange)).Value("Properties", "Type"), "Portico");

    PressUpdate();
    EXPECT_EQ(gObjects(1).BuildLine(), firstLine);
    EXPECT_EQ(gObjects(2).PosX(), 55);
    EXPECT_EQ(gObjects(2).PosY(), 66);
    PressDelete();
    ASSERT_EQ(gObjCount, 1);
    EXPECT_EQ(gObjects(1).BuildLine(), firstLine);
    EXPECT_TRUE(dialogs.boxes.empty());

    other.write("\n");
    ASSERT_TRUE(other.waitForFinished(20000));
    output += other.readAllStandardOutput().toStdString();
    EXPECT_EQ(other.exitCode(), 0) << output;
    EXPECT_EQ(
        Printed(output, "line 1 "), std::vector<std::string> { "CreateObject pos=-5;-6 dir=1 type=Portico run=4" });
    EXPECT_NE(output.find("exchange file removed\n"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(otherExchange));
    EXPECT_TRUE(fs::exists(PropMainFile()));
}

// Keys taken out of the exchange file between showing and Update Object: the
// properties keep their values and are named, what was typed is still taken.
// A file that no longer names the object changes nothing.
TEST_F(ExchangeFile, KeysRemovedBeforeUpdateObjectKeepTheirValuesAndAreNamed)
{
    LoadScene("CreateObject pos=5;6 cmdline=" + std::string(90, '1')
        + " dir=0 type=WheeledShooter run=3 script1=\"x.txt\"\r\n");
    ASSERT_EQ(gObjCount, 1);
    VelkObject& bot = gObjects(1);
    ShowInGrid(1);
    Enter("Position", "7;8");
    EditExchange([](ProfileText& text) {
        text.DeleteKey("Properties", "Run");
        text.DeleteKey("Properties", "Script1");
        text.DeleteKey("Properties", "Command Line");
    });

    PressUpdate();

    EXPECT_EQ(bot.PosX(), 7);
    EXPECT_EQ(bot.PosY(), 8);
    EXPECT_EQ(bot.Run(), 3);
    EXPECT_EQ(bot.Scripts(1), "x.txt");
    EXPECT_EQ(bot.cmdLine(), std::string(90, '1'));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].title, "Update Object");
    EXPECT_EQ(dialogs.boxes[0].prompt, KeptRowsWarning({ "Script1", "Run", "Command Line" }));
    EXPECT_EQ(Rows(), RowsOf(bot));

    const struct {
        const char* what;
        std::function<void()> change;
        std::string reason;
    } cases[] = {
        { "no record of the object", [] { EditExchange([](ProfileText& text) { text.DeleteSection("FileData"); }); },
            "it does not hold the object the grid was given" },
        { "another object",
            [] { EditExchange([](ProfileText& text) { text.SetValue("FileData", "ClassIndex", "2"); }); },
            "it does not hold the object the grid was given" },
        { "no file", [] { fs::remove(PropMainFile()); }, "No such file or directory" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.boxes.clear();
        ShowInGrid(1);
        Enter("Position", "9;9");
        Enter("Run", "5");
        const std::string line = bot.BuildLine();
        c.change();

        PressUpdate();

        EXPECT_EQ(bot.BuildLine(), line);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].title, "Update Object");
        EXPECT_EQ(dialogs.boxes[0].prompt, NotChangedWarning(c.reason));
        EXPECT_EQ(Rows(), RowsOf(bot)) << "the grid shows the object as it stayed";
    }
}

// Script names and a command line that begin or end with blanks and tabs come
// back from the grid as they were, and what is typed with them is taken so.
TEST_F(ExchangeFile, BlanksAndTabsAtTheEndsOfValuesSurvive)
{
    LoadScene("CreateObject pos=1;2 cmdline=1 2 \t dir=0 type=WheeledShooter script1=\" a.txt \" "
              "script2=\"\tb.txt\t\" script3=\"\"\"q.txt\"\"\r\n");
    ASSERT_EQ(gObjCount, 1);
    VelkObject& bot = gObjects(1);
    ASSERT_EQ(bot.cmdLine(), "1 2 \t");
    ASSERT_EQ(bot.Scripts(1), " a.txt ");
    ASSERT_EQ(bot.Scripts(2), "\tb.txt\t");
    const std::string line = bot.BuildLine();

    ShowInGrid(1);
    EXPECT_EQ(ValueBox("Script1")->text(), QStringLiteral(" a.txt "));
    PressUpdate();
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(bot.BuildLine(), line);

    Enter("Script4", "\t d.txt");
    Enter("Command Line", " 1 2\t");
    Enter("Script5", "\"e.txt\"");
    PressUpdate();
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(bot.Scripts(4), "\t d.txt");
    EXPECT_EQ(bot.cmdLine(), " 1 2\t");
    EXPECT_EQ(bot.Scripts(5), "\"e.txt\"");
    EXPECT_EQ(bot.Scripts(1), " a.txt ");
}

// After the warning every row shows what the object holds: the value kept where
// the typed one was refused, the value as the object took it elsewhere.
TEST_F(ExchangeFile, TheGridShowsTheKeptValuesAfterARefusedUpdate)
{
    LoadScene("CreateObject pos=10;20 dir=0 type=WheeledShooter run=3\r\n");
    VelkObject& bot = gObjects(1);
    ShowInGrid(1);
    Enter("Position", "no position");
    Enter("Run", "40000");
    Enter("Power", "150");
    Enter("Range", "44");

    PressUpdate();

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, KeptRowsWarning({ "Position", "Run" }));
    const std::map<std::string, std::string> rows = Rows();
    EXPECT_EQ(rows.at("Position"), "10;20");
    EXPECT_EQ(rows.at("Run"), "3");
    EXPECT_EQ(rows.at("Power"), "100");
    EXPECT_EQ(rows.at("Range"), "44");
    EXPECT_EQ(rows, RowsOf(bot));
    EXPECT_EQ(ProfileText(test::TempFolder::Read(PropMainFile())).Value("Properties", "Run"), "3");

    MainWindow().resize(MainWindow().sizeHint().expandedTo(MainWindow().size()));
    EXPECT_TRUE(test::SaveScreenshot(MainWindow().grab().toImage(), "update-object-kept-values.png"));
}

// The editor on a disk that fills up, in a mount namespace of its own with a
// small memory disk as its runtime folder. With no room at all nothing of the
// object reaches the file and Update Object changes nothing; with room for a
// file of one page the file ends before the row that takes it past a page, and
// the rows after it keep their values, as do a row typed longer then and a row
// shown empty that is typed into.
TEST_F(ExchangeFile, OnAFullDiskUpdateObjectKeepsWhatTheGridCouldNotRecord)
{
    const std::string peer = CopyPeer(program.Path());
    const fs::path disk = current.Path() / "disk";
    fs::create_directory(disk);

    // A command line (digits: a letter would end it) that brings the file, with every row before it, to just
    // under a page: the rows after it take it past one.
    const std::string start = "CreateObject pos=5;6 cmdline=";
    const std::string end = " dir=0 type=WheeledShooter run=3 script1=\"x.txt\"";
    const auto recorded = [&](std::size_t length) {
        VelkObject bot;
        bot.InterprutLine(start + std::string(length, '1') + end);
        ProfileText text;
        text.SetValue("FileData", "ClassType", "CreateObject");
        text.SetValue("FileData", "ClassIndex", "1");
        for (const PropRow& row : CreateObjectRows(bot)) {
            if (!row.Value.empty())
                text.SetValue("Properties", row.Label, row.Value);
            if (row.Label == "Command Line")
                break;
        }
        return text.Text().size();
    };
    const std::size_t length = 4096 - 2 - (recorded(100) - 100);
    ASSERT_EQ(recorded(length), 4094u);
    const std::string longLine = start + std::string(length, '1') + end;
    const std::string shortLine = "CreateObject pos=5;6 dir=0 type=WheeledShooter run=3 script1=\"x.txt\"";

    const struct {
        const char* what;
        int pages;
        std::string line;
        std::vector<QString> typed;
        std::string warning; // with the file's name for {}
    } cases[] = {
        { "no room", 0, shortLine, {},
            "The object was not changed: the property grid could not record the object in its exchange file "
            "\"{}\": No space left on device." },
        { "room for one page", 2, longLine,
            { QStringLiteral("type:Script2=b.txt"), QStringLiteral("type:Position=1234567;7654321") },
            KeptRowsWarning({ "Position", "Script1", "Script2", "Run", "Reset", "Command Line" }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string scene = current.Write("bot.txt", c.line + "\r\n");
        QStringList unshare { QStringLiteral("--mount") };
        if (::geteuid() != 0)
            unshare << QStringLiteral("--map-root-user");
        QProcess editor;
        test::EndWithThisProcess(editor);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(disk.string()));
        editor.setProcessEnvironment(env);
        editor.start(QStringLiteral("unshare"),
            unshare
                + QStringList { QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                    QStringLiteral("mount -t tmpfs -o size=256k,mode=0700 scrivala-test \"$0\" && exec \"$@\""),
                    QString::fromStdString(disk.string()), QString::fromStdString(peer),
                    QStringLiteral("fill:%1").arg(c.pages), QString::fromStdString("scene:" + scene),
                    QStringLiteral("show:1") }
                + QStringList(c.typed.begin(), c.typed.end())
                + QStringList { QStringLiteral("update"), QStringLiteral("print") });
        ASSERT_TRUE(editor.waitForFinished(30000));
        const std::string output = editor.readAllStandardOutput().toStdString();
        const std::string errors = editor.readAllStandardError().toStdString();
        if (editor.exitCode() != 0 && output.empty()
            && (errors.find("unshare:") != std::string::npos || errors.find("mount:") != std::string::npos))
            GTEST_SKIP() << "no mount namespace with a memory disk here: " << errors;
        ASSERT_EQ(editor.exitCode(), 0) << output << errors;

        const std::string exchange = PeerExchangeFile(output);
        EXPECT_EQ(fs::path(exchange).parent_path(), disk);
        VelkObject loaded;
        loaded.InterprutLine(c.line);
        EXPECT_EQ(Printed(output, "line 1 "), std::vector<std::string> { loaded.BuildLine() });
        std::string warning = c.warning;
        if (const auto at = warning.find("{}"); at != std::string::npos)
            warning.replace(at, 2, exchange);
        for (std::size_t at = warning.find("\r\n"); at != std::string::npos; at = warning.find("\r\n", at))
            warning.replace(at, 2, " | ");
        EXPECT_EQ(Printed(output, "box Update Object: "), std::vector<std::string> { warning }) << output;
        // The grid shows the object as it stayed.
        EXPECT_EQ(Printed(output, "row Position="), std::vector<std::string> { "5;6" });
        EXPECT_EQ(Printed(output, "row Run="), std::vector<std::string> { "3" });
        EXPECT_EQ(Printed(output, "row Script1="), std::vector<std::string> { "x.txt" });
        EXPECT_EQ(Printed(output, "row Script2="), std::vector<std::string> { "" });
        EXPECT_NE(output.find("exchange file removed\n"), std::string::npos) << output;
    }
}

// An editor installed by root, run by an ordinary user (nobody, when the tests
// run as root) whose program folder holds an exchange file of an earlier run it
// cannot change: the user's object takes nothing from it. The exchange file
// goes to the user's runtime folder, or, when that folder is not the user's
// own, to the runtime folder made under the temporary folder.
TEST_F(ExchangeFile, AProgramFolderTheUserCannotWriteLendsTheObjectNothing)
{
    test::TempFolder folder;
    std::string peer;
    const fs::path installed = InstallPeerForNobody(folder, peer);
    const std::string old = (installed / "PropMain.ini").string();
    std::ofstream(old, std::ios::binary) << kOldExchangeFile;
    fs::permissions(installed, kReachable);
    const std::string line = "CreateObject pos=10;20 dir=0 type=WheeledShooter run=2";
    const std::string scene = WriteSceneForAll(folder, line);
    UserFolders user;
    ASSERT_NO_FATAL_FAILURE(MakeUserFolders(folder, user));
    const auto& [home, temp, own] = user;
    const fs::path foreign = folder.Path() / "foreign";
    fs::create_directory(foreign);
    fs::permissions(foreign, fs::perms::owner_all);
    ASSERT_EQ(test::Reaches(peer, X_OK), "");

    const struct {
        const char* what;
        fs::path runtime;
        fs::path expected; // the folder the exchange file is made in
    } cases[] = {
        { "the user's runtime folder", own, own },
        { "a runtime folder of another user", foreign, temp / "runtime-nobody" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!test::DropsPrivileges() && c.runtime == foreign)
            continue; // the folder is the test user's own
        const test::ChildOutcome run =
            test::RunAsUnprivilegedUser(peer, { "scene:" + scene, "update", "delete", "show:1", "update", "print" },
                PeerEnvironment(home, c.runtime, temp));

        ASSERT_TRUE(run.ran) << run.failure;
        EXPECT_EQ(run.exitCode, 0) << run.value;
        EXPECT_EQ(Printed(run.value, "line 1 "), std::vector<std::string> { line }) << run.value;
        EXPECT_EQ(Printed(run.value, "box "), std::vector<std::string> {}) << run.value;
        EXPECT_EQ(fs::path(PeerExchangeFile(run.value)).parent_path(), c.expected) << run.value;
        EXPECT_NE(run.value.find("exchange file removed\n"), std::string::npos) << run.value;
    }
    EXPECT_EQ(test::TempFolder::Read(old), kOldExchangeFile);
}

// The exchange file made read-only while the grid shows an object, by the user
// who runs the editor (nobody, when the tests run as root, for whom no file is
// read-only): the grid can neither write what is typed nor take the old value
// out, so the file still holds the value shown first. Update Object keeps the
// object's values and names the rows typed into, empty or not.
TEST_F(ExchangeFile, AnExchangeFileMadeReadOnlyKeepsWhatIsTypedAndNamesIt)
{
    test::TempFolder folder;
    std::string peer;
    const fs::path installed = InstallPeerForNobody(folder, peer);
    fs::permissions(installed, kReachable);
    const std::string line = "CreateObject pos=10;20 dir=0 type=WheeledGrabber script1=\"x.txt\" run=2";
    const std::string scene = WriteSceneForAll(folder, line);
    UserFolders user;
    ASSERT_NO_FATAL_FAILURE(MakeUserFolders(folder, user));
    ASSERT_EQ(test::Reaches(peer, X_OK), "");

    const test::ChildOutcome run = test::RunAsUnprivilegedUser(peer,
        { "scene:" + scene, "show:1", "readonly", "type:Run=5", "type:Script2=b.txt", "type:Position=1;2", "update",
            "print" },
        PeerEnvironment(user.home, user.runtime, user.temp));

    ASSERT_TRUE(run.ran) << run.failure;
    EXPECT_EQ(run.exitCode, 0) << run.value;
    EXPECT_EQ(Printed(run.value, "line 1 "), std::vector<std::string> { line }) << run.value;
    EXPECT_EQ(Printed(run.value, "box Update Object: "),
        std::vector<std::string> { "These properties could not take the values typed and keep the ones they had: | "
                                   "Position | Script2 | Run" })
        << run.value;
    EXPECT_EQ(Printed(run.value, "row Position="), std::vector<std::string> { "10;20" });
    EXPECT_EQ(Printed(run.value, "row Run="), std::vector<std::string> { "2" });
    EXPECT_EQ(Printed(run.value, "row Script2="), std::vector<std::string> { "" });
    EXPECT_EQ(Printed(run.value, "row Script1="), std::vector<std::string> { "x.txt" });
}

} // namespace
} // namespace scrivala
