// The names of image backups: the radio of several before the kind, made
// fit for a file name, and read back from the name.
#include <gtest/gtest.h>

#include "image/backup.h"

namespace {

TEST(BackupName, ANameTellsItsKindAndRadio)
{
    struct Case {
        const char* name;
        bool backup;
        image::BackupKind kind;
        const char* label;
    } cases[] = {
        {"20261226-104900-read.img", true, image::BackupKind::READ, ""},
        {"20261226-104900-write.img", true, image::BackupKind::WRITE, ""},
        {"20261226-104900-read-2.img", true, image::BackupKind::READ, ""},  // taken in the same second
        {"20261226-104900-radio3-write.img", true, image::BackupKind::WRITE, "radio3"},
        {"20261226-104900-radio3-write-12.img", true, image::BackupKind::WRITE, "radio3"},
        // A port's name may end in a number of its own: the kind comes after it.
        {"20261226-104900-pts-3-read.img", true, image::BackupKind::READ, "pts-3"},
        {"20261226-104900-usb-FTDI_FT232R_A50285BI-if00-port0-read-2.img", true, image::BackupKind::READ,
         "usb-FTDI_FT232R_A50285BI-if00-port0"},
        {"20261226-104900-read-write.img", true, image::BackupKind::WRITE, "read"},
        {"20261226-104900-readout.img", false, image::BackupKind::READ, ""},
        {"20261226-104900--write.img", false, image::BackupKind::READ, ""},
        {"20261226-104900-write.eep", false, image::BackupKind::READ, ""},
        {"2026122x-104900-read.img", false, image::BackupKind::READ, ""},
        {"read.img", false, image::BackupKind::READ, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<image::BackupName> got = image::parse_backup_name(c.name);
        ASSERT_EQ(got.has_value(), c.backup);
        if (!got) continue;
        EXPECT_EQ(got->kind, c.kind);
        EXPECT_EQ(got->label, c.label);
    }
}

TEST(BackupName, ALabelIsMadeFitForAFileName)
{
    struct Case {
        const char* label;
        const char* safe;
    } cases[] = {
        {"radio3", "radio3"},
        {"usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
        {"shack-2000", "shack-2000"},
        {"../../etc", "_._.._etc"},  // no way out of the folder
        {"a/b c\tü", "a_b_c___"},
        {"-x", "_x"},
        {".hidden", "_hidden"},
    };
    for (const Case& c : cases) EXPECT_EQ(image::backup_label(c.label), c.safe) << c.label;
    EXPECT_EQ(image::backup_label(std::string(300, 'a')), std::string(image::BACKUP_LABEL_MAX, 'a'));
}

}  // namespace
