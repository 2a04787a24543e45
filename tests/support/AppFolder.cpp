/*
 * Gives tests a private, empty application folder that the platform finds through VEXALON_APP_DIR.
 * The folder is made under a temporary folder chosen by who must reach it. Properties are reloaded
 * whenever the variable changes, so the platform's view follows the folder. Files are written into
 * the folder, or packs copied into rsc/. The destructor drops the variable, reloads and removes
 * the tree. filesUnder snapshots any folder into a path-to-bytes map for comparisons.
 */
#include "support/AppFolder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "hal/properties.h"

namespace vxtest {

namespace {

// Whether every user can pass through each folder on the way to folder (a
// private TMPDIR, such as /tmp/user/0 of pam_tmpdir, is closed to them).
bool everyUserReaches(const std::filesystem::path& folder)
{
    std::filesystem::path reached;
    for (const auto& part : folder) {
        // The walk starts at the root and adds one component at a time, so every ancestor is
        // checked as well as the folder itself.
        reached /= part;
        struct stat info;
        if (::stat(reached.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            (info.st_mode & S_IXOTH) == 0) {
            return false;
        }
    }
    return true;
}

std::filesystem::path temporaryFolder(AppFolder::Reach reach)
{
    // This honours TMPDIR, which may be private to this user.
    std::filesystem::path own = std::filesystem::temp_directory_path();
    if (reach == AppFolder::Reach::ThisUser) {
        return own;
    }
    for (const std::filesystem::path& folder : {own, std::filesystem::path("/tmp"),
                                                std::filesystem::path("/var/tmp")}) {
        // The path is made absolute first, so a relative TMPDIR is checked from the root rather
        // than from the working folder.
        if (everyUserReaches(std::filesystem::absolute(folder))) {
            return folder;
        }
    }
    throw std::runtime_error("no temporary folder that every user can reach: " + own.string() +
                             ", /tmp and /var/tmp are closed to others");
}

}  // namespace

AppFolder::AppFolder(Reach reach)
{
    // mkdtemp replaces the six X's in place, which is why pattern must be a writable copy.
    std::string pattern = (temporaryFolder(reach) / "vexalon-app-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder in " + pattern);
    }
    path_ = pattern;
    setenv("VEXALON_APP_DIR", path_.c_str(), 1);
    // The platform keeps the folder it found until properties are loaded again.
    HAL_loadProperties();
}

AppFolder::~AppFolder()
{
    // The variable is removed before the reload, so the platform drops the folder instead of
    // finding it again.
    unsetenv("VEXALON_APP_DIR");
    HAL_loadProperties();
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void AppFolder::write(const std::string& relativePath, const std::string& bytes) const
{
    std::filesystem::path file = std::filesystem::path(path_) / relativePath;
    // For a file at the top level the parent is the folder itself, which already exists, so
    // nothing new is made.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

void AppFolder::copyPack(const char* builtFolder,
                         const std::function<bool(const std::string&)>& take) const
{
    for (const auto& file : std::filesystem::directory_iterator(builtFolder)) {
        std::string name = file.path().filename().string();
        // A null take copies every file.
        if (take && !take(name))
            continue;
        std::ifstream in(file.path(), std::ios::binary);
        write("rsc/" + name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
}

std::map<std::string, std::string> filesUnder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    if (!fs::is_directory(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Keys are relative to folder, so two trees with the same layout give equal maps.
        std::string relative = fs::relative(entry.path(), folder).string();
        if (entry.is_directory()) {
            files[relative] = "<folder>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            files[relative] =
                in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<unreadable>";
        }
    }
    return files;
}

}  // namespace vxtest
