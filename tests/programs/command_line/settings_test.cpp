// Settings the programs cannot use are refused before anything is shown: one line on standard
// error naming the setting, exit code 2.
#include <gtest/gtest.h>

#include <string>

#include "shell_run.h"

namespace {

using commandline::Folder;
using commandline::Ran;

// Each bad setting is tried with both programs: each must end with 2, write exactly its one line
// and leave no dump. In the cases, 18446744073709551617 is 2^64 + 1, beyond a 64-bit number, and
// 1000000000000 is one past the 999999999999 maximum. 'c=/usr' is refused because lower-case c is
// the same drive as C.
TEST(Settings, WrongOnesAreRefusedInOneLine) {
    Folder folder;
    folder.write("LEESMIJ.TXT", "tekst\r\n");
    folder.write("font.psf", "");
    struct Case {
        std::string settings;
        std::string line;
    } cases[] = {
        {"VPC_DRIVES='C=/nonexistent'", "VPC_DRIVES: 'C=/nonexistent': /nonexistent is not a folder"},
        {"VPC_DRIVES='C=LEESMIJ.TXT'", "VPC_DRIVES: 'C=LEESMIJ.TXT': LEESMIJ.TXT is not a folder"},
        {"VPC_DRIVES='C=/tmp;D=/;c=/usr'", "VPC_DRIVES: 'c=/usr': C: is given twice"},
        {"VPC_DRIVES='C:/tmp'", "VPC_DRIVES: 'C:/tmp' is not a drive letter, '=' and a folder (C=/srv/dos)"},
        {"VPC_DRIVES='/tmp'", "VPC_DRIVES: '/tmp' is not a drive letter, '=' and a folder (C=/srv/dos)"},
        {"VPC_DRIVES='C='", "VPC_DRIVES: 'C=' is not a drive letter, '=' and a folder (C=/srv/dos)"},
        {"VPC_DRIVES='1=/tmp'", "VPC_DRIVES: '1=/tmp' is not a drive letter, '=' and a folder (C=/srv/dos)"},
        {"VPC_DRIVES='Z=/tmp'", "VPC_DRIVES: 'Z=/tmp': Z: is always the host's root"},
        {"VPC_KEYS=@-5", "VPC_KEYS: '@-5' is not a frame number (0 to 999999999999)"},
        {"VPC_KEYS=Down,@18446744073709551617", "VPC_KEYS: '@18446744073709551617' is not a frame number (0 to 999999999999)"},
        {"VPC_KEYS=@1000000000000", "VPC_KEYS: '@1000000000000' is not a frame number (0 to 999999999999)"},
        {"VPC_KEYS='@ 5'", "VPC_KEYS: '@ 5' is not a frame number (0 to 999999999999)"},
        {"VPC_FRAMES=-1", "VPC_FRAMES: '-1' is not a number of frames (1 to 999999999999)"},
        // Only an ordinary file is a font: no device that never ends, no pipe waited on.
        {"VPC_FONT=/dev/zero", "VPC_FONT: /dev/zero is not a file"},
        {"VPC_FONT=fifo", "VPC_FONT: fifo is not a file"},
        {"VPC_FONT=.", "VPC_FONT: . is not a file"},
        // Packed small, unpacked huge; and large as it is.
        {"VPC_FONT=bomb.gz", "VPC_FONT: bomb.gz is larger than a console font can be (1024 KiB)"},
        {"VPC_FONT=big.psf", "VPC_FONT: big.psf is larger than a console font can be (1024 KiB)"},
    };
    // Makes the inputs. bomb.gz is 50000000 zero bytes that gzip -9 packs small. big.psf is
    // 2000000 random bytes, which do not pack, above the 1048576 bytes of 1024 KiB. fifo is a
    // named pipe with no writer.
    folder.run("head -c 50000000 /dev/zero | gzip -9 > bomb.gz; head -c 2000000 /dev/urandom > big.psf; mkfifo fifo");
    // The files and fifo made above stay in the folder for every case of both programs.
    for (const char* program : {"txtview", "pellidor"}) {
        for (const Case& c : cases) {
            const Ran ran = folder.run(c.settings + " " + program);
            EXPECT_EQ(ran.exitCode, 2) << program << " " << c.settings;
            EXPECT_EQ(ran.errors, c.line + "\n") << program << " " << c.settings;
            // Empty rows show that the setting was refused before anything was drawn.
            EXPECT_TRUE(ran.rows.empty()) << program << " " << c.settings;
        }
    }
}

TEST(Settings, GoodDrivesAndFramesAreTaken) {
    Folder folder;
    folder.write("c/LEESMIJ.TXT", "op C\r\n");
    // The second line takes a lower-case drive letter, an empty entry between ";;" and the largest
    // frame number. The third takes an empty VPC_DRIVES and empty key entries around @0.
    const char* settings[] = {
        "VPC_DRIVES='C=.;'",  // an empty entry is none
        "VPC_DRIVES='c=.;D=/;;E=/usr' VPC_KEYS=@999999999999 VPC_FRAMES=5",
        "VPC_DRIVES= VPC_KEYS=,@0,",
    };
    for (const char* setting : settings) {
        const Ran ran = folder.run(std::string("cd c; ") + setting + " txtview");
        EXPECT_EQ(ran.exitCode, 3) << setting << "\n" << ran.errors;
        ASSERT_FALSE(ran.rows.empty()) << setting;
        EXPECT_EQ(ran.rows[0].rfind("op C", 0), 0u) << setting;
    }
}

}  // namespace
