// The floors' canvas: sized in device pixels as the address says (?w=1280&h=800), shown at
// its CSS size, with the lesson's picture (picture.png, when the benchmark serves one).
window.floor = {
  async canvas() {
    const query = new URLSearchParams(location.search);
    const canvas = document.getElementById('screen');
    canvas.width = Number(query.get('w') ?? 640);
    canvas.height = Number(query.get('h') ?? 400);
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = `${canvas.width / ratio}px`;
    canvas.style.height = `${canvas.height / ratio}px`;
    const context = canvas.getContext('2d', { alpha: false });
    const picture = new Image();
    picture.src = 'picture.png';
    const loaded = await picture.decode().then(
      () => true,
      () => false,
    );
    return { context, picture: loaded ? picture : null, scale: canvas.width / 640 };
  },
};
