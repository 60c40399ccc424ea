#include "serial/port_finder.h"

#include <windows.h>
#include <setupapi.h>

#include <cwchar>
#include <map>

#include "os/windows/wide.h"
#include "serial/com_name.h"
#include "serial/net_address.h"
#include "serial/usb_id.h"

namespace serial {

namespace {

// The interface of the serial ports, and the Ports class that holds them
// with the printer ports (a virtual port may be in only one of the two).
constexpr GUID COM_PORT_INTERFACE = {0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};
constexpr GUID PORTS_CLASS = {0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

// A string property of a device: its first string for a list of them (the
// hardware ids), "" when it has none.
std::string device_property(HDEVINFO set, SP_DEVINFO_DATA& info, DWORD property)
{
    DWORD type = 0, size = 0;
    ::SetupDiGetDeviceRegistryPropertyW(set, &info, property, &type, nullptr, 0, &size);
    if (size == 0 || (type != REG_SZ && type != REG_MULTI_SZ)) return "";
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    if (!::SetupDiGetDeviceRegistryPropertyW(set, &info, property, &type, reinterpret_cast<BYTE*>(value.data()),
                                             size, nullptr))
        return "";
    value.resize(std::wcslen(value.c_str()));
    return os::windows::utf8(value);
}

// The device's COM port name ("COM3") from its registry key, "" when it
// has none (a printer port of the Ports class).
std::string port_name(HDEVINFO set, SP_DEVINFO_DATA& info)
{
    HKEY key = ::SetupDiOpenDevRegKey(set, &info, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE) return "";
    wchar_t name[64] = {};
    DWORD type = 0, size = sizeof name - sizeof(wchar_t);
    LONG got = ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size);
    ::RegCloseKey(key);
    return got == ERROR_SUCCESS && type == REG_SZ ? os::windows::utf8(name) : "";
}

// The COM port of a number by its two names alone: COM3, \\.\COM3.
SerialDevice numbered_port(int number)
{
    SerialDevice d;
    d.name = com_name(number);
    d.node = com_path(number);
    return d;
}

// Each device of a set that is a COM port, by number, with what the system
// says of it.
void add_devices(const GUID& guid, DWORD flags, std::map<int, SerialDevice>& found)
{
    HDEVINFO set = ::SetupDiGetClassDevsW(&guid, nullptr, nullptr, DIGCF_PRESENT | flags);
    if (set == INVALID_HANDLE_VALUE) return;
    SP_DEVINFO_DATA info{};
    info.cbSize = sizeof info;
    for (DWORD i = 0; ::SetupDiEnumDeviceInfo(set, i, &info); ++i) {
        int number = com_number(port_name(set, info));
        if (number == 0 || found.count(number)) continue;
        SerialDevice d = numbered_port(number);
        d.product = device_property(set, info, SPDRP_FRIENDLYNAME);
        if (d.product.empty()) d.product = device_property(set, info, SPDRP_DEVICEDESC);
        d.driver = device_property(set, info, SPDRP_SERVICE);
        d.usb_id = usb_id_of(device_property(set, info, SPDRP_HARDWAREID));
        found[number] = std::move(d);
    }
    ::SetupDiDestroyDeviceInfoList(set);
}

// The ports the serial drivers list in the registry, for one that is in
// neither set (some virtual ports are only there).
void add_listed_ports(std::map<int, SerialDevice>& found)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    for (DWORD i = 0;; ++i) {
        wchar_t value_name[256], data[64] = {};
        DWORD name_size = 256, data_size = sizeof data - sizeof(wchar_t), type = 0;
        LONG r = ::RegEnumValueW(key, i, value_name, &name_size, nullptr, &type, reinterpret_cast<BYTE*>(data),
                                 &data_size);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS || type != REG_SZ) continue;
        int number = com_number(os::windows::utf8(data));
        if (number == 0 || found.count(number)) continue;
        found[number] = numbered_port(number);
    }
    ::RegCloseKey(key);
}

// Whether the port opens now: ERROR_SUCCESS, or why not (another program
// holding it makes the system refuse with access denied).
DWORD try_open(const std::string& node)
{
    HANDLE h = ::CreateFileW(os::windows::wide(node).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ::GetLastError();
    ::CloseHandle(h);
    return ERROR_SUCCESS;
}

bool held(DWORD err) { return err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION; }

void read_access(SerialDevice& d)
{
    DWORD err = try_open(d.node);
    d.may_open = err == ERROR_SUCCESS;
    if (!d.may_open) d.access = held(err) ? "held by another program" : "it does not open now";
}

// The COM ports present, by number; with who may open them when asked
// (each is opened a moment for that).
std::vector<SerialDevice> find_devices(bool access)
{
    std::map<int, SerialDevice> found;
    add_devices(COM_PORT_INTERFACE, DIGCF_DEVICEINTERFACE, found);
    add_devices(PORTS_CLASS, 0, found);
    add_listed_ports(found);
    std::vector<SerialDevice> out;
    for (auto& [number, d] : found) {
        if (access) read_access(d);
        out.push_back(std::move(d));
    }
    return out;
}

}  // namespace

std::vector<SerialDevice> find_serial_devices() { return find_devices(true); }

std::vector<SerialDevice> serial_device_names() { return find_devices(false); }

// The user knows a port as Device Manager names it: COM3, not \\.\COM3.
const std::string& SerialDevice::shown_node() const { return name; }

bool has_stable_names() { return false; }

std::string absent_device(const std::string& device)
{
    if (device.empty() || is_network_port(device)) return "";
    int number = com_number(device);
    if (number == 0) return "is not a COM port, so no serial port now";
    for (const SerialDevice& d : serial_device_names())
        if (com_number(d.name) == number) return "";
    // A port the system does not list may still be there (a virtual one).
    DWORD err = try_open(com_path(number));
    return err == ERROR_SUCCESS || held(err) ? "" : "is not there now";
}

bool names_device(const std::string& path, const SerialDevice& d)
{
    int number = com_number(path);
    return number != 0 && number == com_number(d.name);
}

}  // namespace serial
