// A fake /sys, /dev and /proc under a temporary directory, as the kernel
// shows serial devices: a USB adapter with a stable name, a built-in port
// behind the serial core's port and controller devices, a built-in port a
// group guards, one only its owner may open, a USB modem another program
// has open, and what is no serial device (a virtual console, a UART port
// with nothing there, a tty without a node).
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace test {

struct FakeDevices {
    std::filesystem::path root;
    static constexpr const char* FTDI_ID = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A601XYZ-if00-port0";
    static constexpr const char* ACM_PATH = "/dev/serial/by-path/pci-0000:00:14.0-usb-0:3:1.0";

    explicit FakeDevices(const std::filesystem::path& where) : root(where)
    {
        // USB serial adapter: tty -> port device (driver) -> interface -> USB device
        std::string usb = usb_device("1-2", "0403", "6001", "FT232R USB UART");
        link(usb + "/1-2:1.0/ttyUSB0/driver", "../../../../../../../bus/usb-serial/drivers/ftdi_sio");
        tty("ttyUSB0", usb + "/1-2:1.0/ttyUSB0/tty/ttyUSB0", "../../../ttyUSB0");
        node("ttyUSB0", 0666);
        link("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A601XYZ-if00-port0", "../../ttyUSB0");

        // built-in ports: the serial core's port and controller sit between
        // the tty and the driver of the chip
        std::string pnp = "sys/devices/pnp0/00:00";
        link(pnp + "/driver", "../../../bus/pnp/drivers/serial");
        link(pnp + "/00:00:0/driver", "../../../../bus/serial-base/drivers/ctrl");
        link(pnp + "/00:00:0/00:00:0.0/driver", "../../../../../bus/serial-base/drivers/port");
        tty("ttyS0", pnp + "/tty/ttyS0", "../../00:00:0/00:00:0.0", "4\n");
        node("ttyS0", 0666);
        std::string platform = "sys/devices/platform/serial8250";
        link(platform + "/driver", "../../../bus/platform/drivers/serial8250");
        tty("ttyS1", platform + "/tty/ttyS1", "../../../serial8250", "0\n");  // nothing there
        node("ttyS1", 0666);
        tty("ttyS2", platform + "/tty/ttyS2", "../../../serial8250", "4\n");
        node("ttyS2", 0660);
        tty("ttyS10", platform + "/tty/ttyS10", "../../../serial8250", "4\n");
        node("ttyS10", 0600);

        // a USB modem with its tty on the interface, held open by a program
        std::string acm = usb_device("1-3", "2341", "0043", "Arduino Uno");
        link(acm + "/1-3:1.0/driver", "../../../../../../bus/usb/drivers/cdc_acm");
        tty("ttyACM0", acm + "/1-3:1.0/tty/ttyACM0", "../../../1-3:1.0");
        node("ttyACM0", 0666);
        link("dev/serial/by-path/pci-0000:00:14.0-usb-0:3:1.0", "../../ttyACM0");
        link("proc/4242/fd/5", "/dev/ttyACM0");
        file("proc/4242/comm", "minicom\n");
        link("proc/4243/fd/1", "/dev/pts/3");

        // no serial devices: a virtual console, a tty whose node is missing
        std::filesystem::create_directories(root / "sys/devices/virtual/tty/tty0");
        link("sys/class/tty/tty0", "../../devices/virtual/tty/tty0");
        node("tty0", 0620);
        tty("ttyUSB1", usb + "/1-2:1.1/ttyUSB1/tty/ttyUSB1", "../../../ttyUSB1");
    }

    // What a device's node is owned by, for the messages about it.
    gid_t group_of(const std::string& name) const
    {
        struct stat st{};
        ::stat((root / "dev" / name).c_str(), &st);
        return st.st_gid;
    }

private:
    void file(const std::string& rel, const std::string& content)
    {
        std::filesystem::create_directories((root / rel).parent_path());
        write_bytes(root / rel, content);
    }
    void link(const std::string& rel, const std::string& target)
    {
        std::filesystem::create_directories((root / rel).parent_path());
        std::filesystem::create_symlink(target, root / rel);
    }
    // A USB device on the first bus, with its ids and product string.
    std::string usb_device(const std::string& port, const std::string& vendor, const std::string& product_id,
                           const std::string& product)
    {
        std::string dir = "sys/devices/pci0000:00/0000:00:14.0/usb1/" + port;
        file(dir + "/idVendor", vendor + "\n");
        file(dir + "/idProduct", product_id + "\n");
        file(dir + "/product", product + "\n");
        return dir;
    }
    // A tty of the class: its own directory with a device link (and a UART
    // type), linked from /sys/class/tty.
    void tty(const std::string& name, const std::string& dir, const std::string& device, const char* type = nullptr)
    {
        std::filesystem::create_directories(root / dir);
        std::filesystem::create_symlink(device, root / dir / "device");
        if (type) write_bytes(root / dir / "type", type);
        link("sys/class/tty/" + name, "../../" + dir.substr(4));  // from sys/class/tty to sys/...
    }
    void node(const std::string& name, mode_t mode)
    {
        file("dev/" + name, "");
        ::chmod((root / "dev" / name).c_str(), mode);
    }
};

}  // namespace test
