// eep backups: the image backups that reads and writes kept, and the
// channel-table files that saves replaced.
#include "cli/cli.h"
#include "cli/cli_output.h"
#include "cli/json.h"
#include "image/backup.h"
#include "os/files.h"
#include "program/backups.h"
#include "text/format.h"

namespace cli {

// The listing and the closing counts take separate ways out, print_out and say, so that a program
// reading the list gets only paths or the JSON document.
int cli_backups(const CliArgs& args)
{
    base::Result<std::string> images = program::backup_folder(program::BackupFolder::IMAGES);
    // The second folder is looked up only when the first was found; otherwise files takes over the
    // error of images. The one test of files below therefore covers both, and *images and *files
    // are valid after it.
    base::Result<std::string> files = images ? program::backup_folder(program::BackupFolder::FILES) : images;
    if (!files) {
        say("eep: " + files.error().text);
        return EXIT_FAILED;
    }
    std::vector<std::string> kept_images = program::list_backups(program::BackupFolder::IMAGES);
    std::vector<std::string> kept_files = program::list_backups(program::BackupFolder::FILES);
    std::string listing;
    if (args.has("--json")) {
        auto paths = [](const std::vector<std::string>& kept) {
            std::vector<json::Value> items;
            for (const std::string& f : kept) items.push_back(json::string(f));
            return json::array(items);
        };
        // Each image backup with what its name tells: read or write, and
        // the radio of several it came from (null for a transfer of one).
        std::vector<json::Value> image_items;
        for (const std::string& f : kept_images) {
            // The name is parsed without its folder. One that does not parse still gets its entry
            // with the path, and its kind stays null.
            std::optional<image::BackupName> name = image::parse_backup_name(os::base_name(f));
            json::Value kind = json::null();
            if (name) kind = json::string(name->kind == image::BackupKind::READ ? "read" : "write");
            image_items.push_back(json::object({{"path", json::string(f)},
                                                {"kind", kind},
                                                {"radio", json::string_or_null(name ? name->label : "")}}));
        }
        listing = json::document(json::object({{"image_folder", json::string(*images)},
                                                {"images", json::array(image_items)},
                                                {"file_folder", json::string(*files)},
                                                {"files", paths(kept_files)}}));
    } else {
        // One path a line without headings, images before files. When nothing is kept the listing
        // is empty and only the counts tell so.
        for (const std::string& f : kept_images) listing += f + "\n";
        for (const std::string& f : kept_files) listing += f + "\n";
    }
    // The counts follow only a listing that went out; a failed write ends with status 1 and
    // without them.
    if (!print_out(listing)) return EXIT_FAILED;
    say(text::counted(kept_images.size(), "image backup", "image backups") + " in " + *images + ", " +
        text::counted(kept_files.size(), "file backup", "file backups") +
        " in " + *files);
    return EXIT_DONE;
}

}  // namespace cli
