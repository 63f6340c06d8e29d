"""The list of pictures the build makes: name -> (drawing function, pixel size)."""

PICTURES = {}


def picture(name, px_w=None, px_h=None):
    """Registers a drawing function for res/<name>; the PNG is px_w x px_h pixels
    (the SVG's own size when not given)."""
    def wrap(fn):
        if name in PICTURES:
            raise ValueError(f"picture {name} registered twice")
        PICTURES[name] = (fn, px_w, px_h)
        return fn
    return wrap
