/*
 * Creates a uniquely named folder, makes it the working directory and undoes both on destruction.
 * The working directory belongs to the whole process, so relative paths in a test mean this folder
 * only while the object lives.
 */
#pragma once
// A throw-away game folder: the test runs inside it, with the asset registry and the path statics reset.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Paths.h"
#include "platform/assets/Assets.h"
#include "platform/util/FileSystem.h"

class TempTree {
public:
    TempTree() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "paths-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so tmpl holds the real folder name
        // afterwards.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        root_ = tmpl;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
        Assets::reset();
        FileSystem::clearCache();
        Paths::currentLevel.reset();
    }
    ~TempTree() {
        // Leaves the folder before deleting it. The removal reports through an error code, because
        // a destructor must not throw.
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        Assets::reset();
        FileSystem::clearCache();
        Paths::currentLevel.reset();
    }
    // A copy would delete the same folder a second time.
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    void write(const std::string& path, const std::string& content = "x") const {
        std::filesystem::path p(path);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    void copyFixture(const std::string& fixture, const std::string& to) const {
        std::filesystem::path p(to);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::filesystem::copy_file(fixturePath(fixture), to,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Used after the working directory has changed, so the fixture root must be an absolute path.
    static std::string fixturePath(const std::string& name) {
        return std::string(MORRIK_TEST_FIXTURES) + "/assets/" + name;
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::filesystem::path old_;
};
