// The media backends library; each backend lives in its own sub-folder.
namespace lirra::media {
}
