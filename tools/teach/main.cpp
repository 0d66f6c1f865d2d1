// pendant-teach: checks, shows and rewrites teach files as the pendant reads and writes them.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "base/Version.h"
#include "teach/WorkingSet.h"

namespace {

const char kUsage[] =
    "usage: pendant-teach check [--aux] FILE...\n"
    "       pendant-teach show [--aux] FILE...\n"
    "       pendant-teach roundtrip [--aux] IN OUT\n"
    "       pendant-teach resave [--aux] IN OUT\n"
    "       pendant-teach --help | --version\n"
    "  check      exit 0 when every FILE loads as a working set, else 1 with each error\n"
    "  show       the display columns and each record's display texts, tab-separated;\n"
    "             with several files each comes after a line \"==> FILE <==\"\n"
    "  roundtrip  read IN with the codec and write it to OUT\n"
    "  resave     load IN as a working set and write it to OUT through its codec\n"
    "  --aux      the model has auxiliary axes\n";

// Returns 2, so a wrong command line can be told from a file that failed, which gives 1.
int usage() {
    std::cerr << kUsage;
    return 2;
}

// Prints one header line, then one line per record. Each cell's text is looked up by the label of
// its column, so a row may hold no more cells than there are labels.
void show(const pendant::tempTeachData& td) {
    const auto& labels = td.get_dispLabels();
    for (std::size_t c = 0; c < labels.size(); ++c) {
        std::cout << (c ? "\t" : "") << labels[c];
    }
    std::cout << '\n';
    for (const auto& row : td.get_dispDataFrameList()) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            // A tab or line end inside a text would break the columns.
            std::string text = pendant::tempTeachData::_getDataFrameStrings(labels[c], row[c]);
            // Each such character becomes one space of its own: "a\r\nb" prints as "a", two
            // spaces, "b".
            for (char& ch : text) {
                if (ch == '\t' || ch == '\n' || ch == '\r') {
                    ch = ' ';
                }
            }
            std::cout << (c ? "\t" : "") << text;
        }
        std::cout << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help that was asked for goes to stdout with exit 0; an empty command line gets the same text
    // on stderr with exit 2.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? std::cerr : std::cout) << kUsage;
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::cout << "pendant-teach " << pendant::kSoftwareVersion << '\n';
        return 0;
    }
    // The verb must come first: "--aux check FILE" takes "--aux" as the verb and ends in usage().
    const std::string verb = args[0];
    bool aux = false;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // The flag may stand anywhere after the verb, even behind the files. A lone "-" is one
        // character long and so counts as a file name.
        if (args[i] == "--aux") {
            aux = true;
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            std::cerr << "pendant-teach: unknown option " << args[i] << '\n';
            return usage();
        } else {
            files.push_back(args[i]);
        }
    }
    const bool twoFiles = verb == "roundtrip" || verb == "resave";
    // Checked before any file is opened, so a roundtrip with one or three names writes nothing.
    if (!(verb == "check" || verb == "show" || twoFiles) || files.empty() ||
        (twoFiles && files.size() != 2u)) {
        return usage();
    }
    const pendant::UseAuxSource useAux = [aux] { return aux; };
    if (!twoFiles) {
        // Every file is read, whatever the ones before it held.
        int status = 0;
        for (const std::string& file : files) {
            // Printed before the load, so a file that fails still has its heading in the output.
            if (verb == "show" && files.size() > 1) {
                std::cout << "==> " << file << " <==\n";
            }
            // The try sits inside the loop: one bad file sets the status to 1 and the next is
            // still read.
            try {
                pendant::tempTeachData td(useAux, file);
                if (verb == "show") {
                    show(td);
                }
            } catch (const std::exception& e) {
                std::cerr << (files.size() > 1 ? file + ": " : std::string()) << e.what() << '\n';
                status = 1;
            }
        }
        return status;
    }
    try {
        if (verb == "roundtrip") {
            pendant::VerkaTeachFile codec(useAux, files[0], files[1]);
            // The read comes first; if it throws, the write is never reached.
            codec.readDataFrame();
            codec.writeDataFrame();
            return 0;
        }
        pendant::tempTeachData td(useAux, files[0]);
        // The output must be set before the write, which takes no path of its own.
        td.codec().setOutputFile(files[1]);
        td.codec().writeDataFrame();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
